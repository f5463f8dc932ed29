#pragma once

#include "client/routers/router.h"

namespace client {

// "/evaluator" inside the sidebar shell (sidebar shown): the quiz evaluator.
void registerTaskCardRoutes(RouteTable& table);

// "card/:tableType/:tplId" (sidebar hidden), the task card page, whose extra map gives the
// subject and product line (TaskCardParams); a child of the subject workspace's "detail".
framework::Route taskCardRoute();

}  // namespace client
