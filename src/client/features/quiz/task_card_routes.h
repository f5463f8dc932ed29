#pragma once

#include "client/features/common/route_table.h"

namespace client {

// "/evaluator" inside the sidebar shell (sidebar shown): the quiz evaluator; the task card page
// under the subject workspace's "/subject/detail".
void registerTaskCardRoutes(RouteTable& table);

// "card/:tableType/:tplId" (sidebar hidden), the task card page, whose extra map gives the
// subject and product line (TaskCardParams); a child of the subject workspace's "detail".
framework::Route taskCardRoute();

}  // namespace client
