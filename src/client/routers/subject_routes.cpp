#include "client/routers/subject_routes.h"

#include "client/mode/research_user_mode_home_page.h"
#include "client/routers/device_routes.h"
#include "client/routers/task_card_routes.h"
#include "client/screen/internal_subject.h"
#include "client/screen/resources_screen.h"
#include "client/screen/subject/detail/subject_detail.h"
#include "client/screen/subject/subject_data_entry.h"
#include "client/screen/subject_screen.h"
#include "framework/config/config.h"
#include "framework/platform/router.h"

namespace client {

namespace {

framework::Route detailRoute(QString path, std::function<int(const framework::RouteState&)> tab,
                             bool readsSubjectMode) {
    framework::Route route;
    route.path = std::move(path);
    route.navBar = framework::NavBar::hidden;
    route.builder = [tab = std::move(tab),
                     readsSubjectMode](const framework::RouteState& state) -> QWidget* {
        if (!framework::Config::isInternal) return new SubjectDetail(tab(state));
        const bool subjectMode =
            readsSubjectMode &&
            state.extraMap().value(QStringLiteral("isSubjectMode"), false).toBool();
        return new InternalSubject(tab(state), subjectMode);
    };
    return route;
}

framework::Route dataEntryRoute() {
    framework::Route entry;
    entry.path = QStringLiteral(
        "entry/:tableType/:jsonId/:targetId/:parentId/:groupId/:nodeId/:revertId/:revertType/"
        ":revertNodeId/:twinId");
    entry.navBar = framework::NavBar::hidden;
    entry.builder = [](const framework::RouteState& state) -> QWidget* {
        const std::optional<SubjectDataEntryParams> params = SubjectDataEntryParams::from(state);
        if (!params) return nullptr;
        return new SubjectDataEntry(*params);
    };
    return entry;
}

}  // namespace

void registerSubjectRoutes(RouteTable& table) {
    framework::Route subject;
    subject.path = QStringLiteral("/subject");
    subject.navBar = framework::NavBar::shown;
    subject.builder = [](const framework::RouteState&) { return new SubjectScreen; };

    framework::Route home;
    home.path = QStringLiteral("home");
    home.kind = framework::PageKind::slide;
    home.navBar = framework::NavBar::hidden;
    home.builder = [](const framework::RouteState&) { return new ResearchUserModeHomePage; };
    subject.routes.push_back(std::move(home));

    framework::Route detail = detailRoute(
        QStringLiteral("detail"), [](const framework::RouteState&) { return 1; }, true);
    detail.routes.push_back(taskCardRoute());
    detail.routes.push_back(dataEntryRoute());
    subject.routes.push_back(std::move(detail));
    subject.routes.push_back(detailRoute(
        QStringLiteral("detail/:tabIndex"),
        [](const framework::RouteState& state) {
            return state.intPathParameter(QStringLiteral("tabIndex"));
        },
        false));
    framework::Route resources;
    resources.path = QStringLiteral("resources");
    resources.kind = framework::PageKind::slide;
    resources.navBar = framework::NavBar::hidden;
    resources.builder = [](const framework::RouteState&) { return new ResourcesScreen; };
    subject.routes.push_back(std::move(resources));
    subject.routes.push_back(deviceDebugRoute(QStringLiteral("connect")));
    table.shellRoutes.push_back(std::move(subject));
}

}  // namespace client
