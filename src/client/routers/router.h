#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "framework/platform/router.h"

namespace client {

// The root navigator's key: code without a widget at hand reaches the router through it.
framework::NavigatorKey& rootNavigatorKey();
// The sidebar shell's navigator; the shell finds it again through this key after moving it.
framework::NavigatorKey& shellRouteNavigatorKey();

// The application's route table, filled by the subsystems whose pages exist. Routes keep the
// order in which they are added, and matching follows that order.
struct RouteTable {
    // Root navigator, before the shell: "/harness", "/", "/login" with its sub-pages,
    // "/appSelection".
    std::vector<framework::Route> topLevel;
    // Pages shown inside the sidebar shell.
    std::vector<framework::Route> shellRoutes;
    // Root navigator, after the shell: "/error".
    std::vector<framework::Route> trailing;
    // Builds the sidebar shell around its navigator; without one the navigator is the shell.
    framework::ShellBuilder shellBuilder;
    // Guards applied before every navigation (see framework::RouterConfig::redirect).
    std::function<std::optional<QString>(const framework::RouteState&)> redirect;
};

// Adds one subsystem's routes to the table.
using RouteContribution = std::function<void(RouteTable&)>;

// The router over `table`: top-level routes, then the shell route (keyed by
// shellRouteNavigatorKey) holding the shell routes, then the trailing routes; no initial
// location but "/", a redirect limit of 5. A location outside the root navigator's own pages
// that cannot open shows the error page inside the shell; its home button leads to
// currentHomeLocation().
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
