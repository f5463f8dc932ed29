#pragma once

#include "client/features/common/route_table.h"

namespace client {

// "/map" inside the sidebar shell (sidebar hidden): the map validation screen.
void registerMapRoutes(RouteTable& table);

}  // namespace client
