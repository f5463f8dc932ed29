#pragma once

#include "client/features/common/route_table.h"

namespace client {

// The account administration inside the sidebar shell, navigation bar shown: "/permission"
// (the account list) and "/permission/expert/:merchant/:userId/:userType" (one account; the
// merchant segment is required and not used; ids that are no integers show "暂无数据").
void registerPermissionRoutes(RouteTable& table);

}  // namespace client
