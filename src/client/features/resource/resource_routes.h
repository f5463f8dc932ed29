#pragma once

#include "client/features/common/route_table.h"

namespace client {

// "/resource" inside the shell with the navigation bar shown: the resource library page.
void registerResourceRoutes(RouteTable& table);

}  // namespace client
