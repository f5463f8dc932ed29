#pragma once

#include "client/features/common/route_table.h"

namespace client {

// The clinical review's part of the route table, inside the sidebar shell: "/records", the
// record browser with the sidebar shown, and its child "compare/:tableId/:tableType", the
// completion comparison of one record with the sidebar hidden (path values that are no
// integers show "暂无数据"); "/scoring", the scoring tasks with the sidebar shown, and its
// child "bench", the scoring bench with the sidebar hidden; "/dialog", the dialogue tasks,
// and its child "bench", the dialogue bench with the sidebar hidden;
// "/model", the model chat; "/history", the review history.
void registerReviewRoutes(RouteTable& table);

}  // namespace client
