#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "framework/platform/router.h"

namespace client {

// The root navigator's key: code without a widget at hand reaches the router through it.
framework::NavigatorKey& rootNavigatorKey();
// The sidebar shell's navigator; the shell finds it again through this key after moving it.
framework::NavigatorKey& shellRouteNavigatorKey();

// The application's route table, filled by the features whose pages exist. Routes keep the
// order in which they are added, and matching follows that order.
struct RouteTable {
    // Root navigator, before the shell: "/harness", "/", "/login" with its sub-pages,
    // "/appSelection".
    std::vector<framework::Route> topLevel;
    // Pages shown inside the sidebar shell.
    std::vector<framework::Route> shellRoutes;
    // Root navigator, after the shell: "/error".
    std::vector<framework::Route> trailing;
    // Pages one feature places under another feature's route: the parent's whole path (as
    // "/subject/detail") and the child, whose path is relative to it. The router appends each
    // child to its parent's children, after the parent's own, in the order added here.
    std::vector<std::pair<QString, framework::Route>> nested;
    // Builds the sidebar shell around its navigator; without one the navigator is the shell.
    framework::ShellBuilder shellBuilder;
    // Guards applied before every navigation (see framework::RouterConfig::redirect).
    std::function<std::optional<QString>(const framework::RouteState&)> redirect;
};

// Adds one feature's routes to the table.
using RouteContribution = std::function<void(RouteTable&)>;

// Appends each nested route to its parent's children, after the parent's own, in the order
// added, and empties `nested`; one whose parent path has no route is dropped with a warning.
void placeNestedRoutes(RouteTable& table);

// A route at `path` whose page `build` makes, shown as `kind` with the navigation bar `navBar`.
framework::Route shellPage(QString path, framework::NavBar navBar, std::function<QWidget*()> build,
                           framework::PageKind kind = framework::PageKind::material);

// Sets the registered AppStore's navigation bar flag as a page's builder opens it; nothing
// before the store is registered. UI thread.
void setNavBarShown(bool shown);

}  // namespace client
