#include "client/routers/router.h"

#include "client/routers/account_routes.h"
#include "client/routers/biosignal_routes.h"
#include "client/routers/data_routes.h"
#include "client/routers/device_routes.h"
#include "client/routers/murn_chat_routes.h"
#include "client/routers/patient_routes.h"
#include "client/routers/permission_routes.h"
#include "client/routers/project_routes.h"
#include "client/routers/review_routes.h"
#include "client/routers/shell_routes.h"
#include "client/routers/studio_routes.h"
#include "client/routers/subject_routes.h"
#include "client/routers/task_card_routes.h"

namespace client {

framework::NavigatorKey& rootNavigatorKey() {
    static framework::NavigatorKey key(QStringLiteral("root"));
    return key;
}

framework::NavigatorKey& shellRouteNavigatorKey() {
    static framework::NavigatorKey key(QStringLiteral("shell"));
    return key;
}

framework::RouterConfig routerConfig(RouteTable table) {
    framework::RouterConfig config;
    config.navigatorKey = &rootNavigatorKey();
    config.routes = std::move(table.topLevel);
    config.routes.push_back(framework::Route::shellRoute(
        &shellRouteNavigatorKey(), std::move(table.shellBuilder), std::move(table.shellRoutes)));
    for (framework::Route& route : table.trailing) config.routes.push_back(std::move(route));
    config.redirect = std::move(table.redirect);
    // A location the shell cannot open shows the error page with the sidebar beside it.
    config.errorShell = [](const framework::RouteState& state) -> framework::NavigatorKey* {
        return isRootNavigatorLocation(state.path) ? nullptr : &shellRouteNavigatorKey();
    };
    config.homeLocation = currentHomeLocation;
    return config;
}

std::vector<RouteContribution> routeContributions() {
    return {registerAccountRoutes,    registerShellRoutes,   registerMurnChatRoutes,
            registerPermissionRoutes, registerProjectRoutes, registerTaskCardRoutes,
            registerStudioRoutes,     registerDeviceRoutes,  registerSubjectRoutes,
            registerPatientRoutes,    registerDataRoutes,    registerReviewRoutes,
            registerBiosignalRoutes};
}

framework::Router& router() {
    // Never destroyed: its navigator belongs to the window, and the router outlives every
    // caller that may still navigate during shutdown.
    static framework::Router* instance = [] {
        RouteTable table;
        for (const RouteContribution& contribute : routeContributions()) contribute(table);
        return new framework::Router(routerConfig(std::move(table)));
    }();
    return *instance;
}

}  // namespace client
