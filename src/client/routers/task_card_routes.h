#pragma once

#include "client/routers/router.h"

namespace client {

// The card conversation pages inside the sidebar shell: "/evaluator" (sidebar shown), the quiz
// evaluator, and "/subject/detail/card/:tableType/:tplId" (sidebar hidden), the task card page,
// whose extra map gives the subject and product line (TaskCardParams).
void registerTaskCardRoutes(RouteTable& table);

}  // namespace client
