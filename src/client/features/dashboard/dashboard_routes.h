#pragma once

#include "client/features/common/route_table.h"

namespace client {

// "/dashboard" inside the sidebar shell (sidebar shown): the dashboard.
void registerDashboardRoutes(RouteTable& table);

}  // namespace client
