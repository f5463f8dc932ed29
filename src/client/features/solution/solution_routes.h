#pragma once

#include "client/features/common/route_table.h"

namespace client {

// "/solution" inside the sidebar shell (sidebar shown): the assessment and training centre, with
// its children "detail/:solutionId" and "binding/:solutionId" (query "version").
void registerSolutionRoutes(RouteTable& table);

}  // namespace client
