#pragma once

#include "client/features/common/route_table.h"

namespace client {

// The research-data bench inside the sidebar shell: "/scholar", behind its permission gate
// (sidebar hidden).
void registerScholarRoutes(RouteTable& table);

}  // namespace client
