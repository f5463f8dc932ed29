#pragma once

#include "client/features/common/route_table.h"

namespace client {

// The configuration page of a Murn: "/murns/:murnId/config" inside the sidebar shell, the
// sidebar hidden, building a quintarel::MurnConfigPage for the path's Murn id (an id that is no
// number shows "助理不存在") over the registered services.
void registerMurnConfigRoutes(RouteTable& table);

}  // namespace client
