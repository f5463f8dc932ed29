#pragma once

#include <vector>

#include "client/features/common/route_table.h"
#include "framework/platform/router.h"

namespace client {

// The router over `table`: top-level routes, then the shell route (keyed by
// shellRouteNavigatorKey) holding the shell routes, then the trailing routes; no initial
// location but "/", a redirect limit of 5. A location outside the root navigator's own pages
// that cannot open shows the error page inside the shell; its home button leads to
// currentHomeLocation(). The nested routes join their parents first (placeNestedRoutes).
framework::RouterConfig routerConfig(RouteTable table);

// The contributions of the subsystems whose pages exist, in table order. A subsystem adds its
// contribution here once its pages are built; a location with no route shows the router's
// not-found page.
std::vector<RouteContribution> routeContributions();

// The application's router, built from routeContributions() on first use and kept for the
// process. Its navigator goes into the root widget; its navBarRequested signal drives
// AppStore::setShowNavBar.
framework::Router& router();

}  // namespace client
