#include "client/features/murn/murn_routes.h"

#include "client/features/common/global.h"
#include "framework/platform/service_locator.h"
#include "quintarel/app/murn_screen_services.h"
#include "quintarel/pages/murn_dashboard_page/murn_dashboard_page.h"
#include "quintarel/pages/murn_list_page/murn_list_page.h"

namespace client {

void registerMurnRoutes(RouteTable& table) {
    framework::Route list;
    list.path = QStringLiteral("/murns");
    // Coming back from a page that hid the sidebar (the configuration) brings it back.
    list.navBar = framework::NavBar::shown;
    list.builder = [](const framework::RouteState&) -> QWidget* {
        setNavBarShown(true);
        return new quintarel::MurnListPage(
            [](qint64 id) { Global::go(QStringLiteral("/murns/%1/chat").arg(id)); },
            quintarel::murnPageServicesOf(framework::getIt()));
    };
    framework::Route dashboard;
    dashboard.path = QStringLiteral(":murnId/dashboard");
    dashboard.builder = [](const framework::RouteState& state) -> QWidget* {
        const int id = state.intPathParameter(QStringLiteral("murnId"));
        const QString text = state.pathParameter(QStringLiteral("murnId"));
        return new quintarel::MurnDashboardPage(
            id, [text] { Global::go(QStringLiteral("/murns/") + text + QStringLiteral("/chat")); },
            quintarel::murnPageServicesOf(framework::getIt()));
    };
    list.routes.push_back(std::move(dashboard));
    table.shellRoutes.push_back(std::move(list));
}

}  // namespace client
