#include "client/features/dashboard/dashboard_routes.h"

#include "client/features/dashboard/dashboard.h"

namespace client {

void registerDashboardRoutes(RouteTable& table) {
    table.shellRoutes.push_back(shellPage(QStringLiteral("/dashboard"), framework::NavBar::shown,
                                          [] { return new Dashboard; }));
}

}  // namespace client
