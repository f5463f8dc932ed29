#include "client/features/common/route_table.h"

#include <QLoggingCategory>

#include "framework/platform/service_locator.h"
#include "framework/stores/app_store.h"

namespace client {

namespace {

Q_LOGGING_CATEGORY(lcRouter, "client.router")

// Appends `child` to the route whose whole path is `parentPath`, searching `routes` under
// `base`; false when no route has that path.
bool attach(std::vector<framework::Route>& routes, const QString& base, const QString& parentPath,
            framework::Route& child) {
    for (framework::Route& route : routes) {
        const QString path = route.path.startsWith(u'/') ? route.path : base + u'/' + route.path;
        if (path == parentPath) {
            route.routes.push_back(std::move(child));
            return true;
        }
        if (parentPath.startsWith(path + u'/') && attach(route.routes, path, parentPath, child))
            return true;
    }
    return false;
}

}  // namespace

framework::NavigatorKey& rootNavigatorKey() {
    static framework::NavigatorKey key(QStringLiteral("root"));
    return key;
}

framework::NavigatorKey& shellRouteNavigatorKey() {
    static framework::NavigatorKey key(QStringLiteral("shell"));
    return key;
}

framework::Route shellPage(QString path, framework::NavBar navBar, std::function<QWidget*()> build,
                           framework::PageKind kind) {
    framework::Route route;
    route.path = std::move(path);
    route.navBar = navBar;
    route.kind = kind;
    route.builder = [build = std::move(build)](const framework::RouteState&) { return build(); };
    return route;
}

void placeNestedRoutes(RouteTable& table) {
    for (auto& [parentPath, child] : table.nested) {
        if (attach(table.topLevel, {}, parentPath, child) ||
            attach(table.shellRoutes, {}, parentPath, child))
            continue;
        qCWarning(lcRouter).noquote() << "no route at" << parentPath << "for" << child.path;
    }
    table.nested.clear();
}

void setNavBarShown(bool shown) {
    auto& locator = framework::getIt();
    if (locator.isRegistered<framework::AppStore>()) {
        locator.get<framework::AppStore>()->setShowNavBar(shown);
    }
}

}  // namespace client
