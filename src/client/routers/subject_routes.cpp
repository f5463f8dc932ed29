#include "client/routers/subject_routes.h"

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

}  // namespace

void registerSubjectRoutes(RouteTable& table) {
    framework::Route subject;
    subject.path = QStringLiteral("/subject");
    subject.navBar = framework::NavBar::shown;
    subject.builder = [](const framework::RouteState&) { return new SubjectScreen; };
    subject.routes.push_back(detailRoute(
        QStringLiteral("detail"), [](const framework::RouteState&) { return 1; }, true));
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
    table.shellRoutes.push_back(std::move(subject));

    framework::Route entry;
    entry.path = QStringLiteral(
        "/subject/detail/entry/:tableType/:jsonId/:targetId/:parentId/:groupId/:nodeId/:revertId/"
        ":revertType/:revertNodeId/:twinId");
    entry.navBar = framework::NavBar::hidden;
    entry.builder = [](const framework::RouteState& state) -> QWidget* {
        const std::optional<SubjectDataEntryParams> params = SubjectDataEntryParams::from(state);
        if (!params) return nullptr;
        return new SubjectDataEntry(*params);
    };
    table.shellRoutes.push_back(std::move(entry));
}

}  // namespace client
