#include "client/app/router.h"

#include "client/app/harness_routes.h"
#include "client/app/shell_routes.h"
#include "client/features/agent/studio_routes.h"
#include "client/features/creative/creative_routes.h"
#include "client/features/dashboard/dashboard_routes.h"
#include "client/features/device/device_routes.h"
#include "client/features/export/data_routes.h"
#include "client/features/map/map_routes.h"
#include "client/features/mode/mode_routes.h"
#include "client/features/murn/murn_chat_routes.h"
#include "client/features/murn/murn_config_routes.h"
#include "client/features/murn/murn_routes.h"
#include "client/features/patient/patient_routes.h"
#include "client/features/project/project_routes.h"
#include "client/features/quiz/task_card_routes.h"
#include "client/features/resource/resource_routes.h"
#include "client/features/review/review_routes.h"
#include "client/features/scholar/scholar_routes.h"
#include "client/features/solution/solution_routes.h"
#include "client/features/subject/biosignal_routes.h"
#include "client/features/subject/subject_routes.h"
#include "client/features/user/account_routes.h"
#include "client/features/user/permission_routes.h"
#include "client/features/zareve/zareve_routes.h"

namespace client {

framework::RouterConfig routerConfig(RouteTable table) {
    placeNestedRoutes(table);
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
    return {registerAccountRoutes,    registerShellRoutes,    registerHarnessRoutes,
            registerDashboardRoutes,  registerMapRoutes,      registerMurnChatRoutes,
            registerMurnConfigRoutes, registerMurnRoutes,     registerPermissionRoutes,
            registerProjectRoutes,    registerTaskCardRoutes, registerStudioRoutes,
            registerDeviceRoutes,     registerSubjectRoutes,  registerPatientRoutes,
            registerDataRoutes,       registerReviewRoutes,   registerBiosignalRoutes,
            registerModeRoutes,       registerSolutionRoutes, registerScholarRoutes,
            registerResourceRoutes,   registerCreativeRoutes, registerZareveRoutes};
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
