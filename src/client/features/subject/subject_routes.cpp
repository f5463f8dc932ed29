#include "client/features/subject/subject_routes.h"

#include "client/data/research_api.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/device_debug_route.h"
#include "client/features/subject/detail/subject_detail.h"
#include "client/features/subject/htp_view.h"
#include "client/features/subject/internal_subject.h"
#include "client/features/subject/resources_screen.h"
#include "client/features/subject/subject_data_entry.h"
#include "client/features/subject/subject_healthy.h"
#include "client/features/subject/subject_screen.h"
#include "framework/config/config.h"
#include "framework/platform/router.h"
#include "framework/platform/service_locator.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/device_api.h"
#include "models/api/user_api.h"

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

    framework::Route detail = detailRoute(
        QStringLiteral("detail"), [](const framework::RouteState&) { return 1; }, true);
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

    framework::Route htp;
    htp.path = QStringLiteral("/subject/detail/htp/view/:dataId");
    htp.navBar = framework::NavBar::hidden;
    htp.builder = [](const framework::RouteState& state) -> QWidget* {
        setNavBarShown(false);
        bool ok = false;
        const qint64 id = state.pathParameters.value(QStringLiteral("dataId")).toLongLong(&ok);
        if (!ok) return new framework::Empty(QStringLiteral("暂无数据"));
        auto& locator = framework::getIt();
        return new HtpView(id, locator.get<models::UserApi>(), locator.get<ResearchStore>(),
                           locator.get<ResearchApi>());
    };
    table.shellRoutes.push_back(std::move(htp));

    framework::Route healthy;
    healthy.path = QStringLiteral("/subject/healthy/:userId");
    healthy.navBar = framework::NavBar::hidden;
    healthy.builder = [](const framework::RouteState& state) -> QWidget* {
        setNavBarShown(false);
        bool ok = false;
        const qint64 userId = state.pathParameters.value(QStringLiteral("userId")).toLongLong(&ok);
        if (!ok) return new framework::Empty(QStringLiteral("暂无数据"));
        return new SubjectHealthy(userId, framework::getIt().get<models::DeviceApi>());
    };
    table.shellRoutes.push_back(std::move(healthy));
}

}  // namespace client
