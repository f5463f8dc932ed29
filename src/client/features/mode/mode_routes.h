#pragma once

#include "client/features/common/route_table.h"

namespace client {

// "/manual" inside the sidebar shell (sidebar shown): the manual; the user-mode home page as
// "home" under the subject workspace's "/subject" (sliding in,
// sidebar hidden).
void registerModeRoutes(RouteTable& table);

}  // namespace client
