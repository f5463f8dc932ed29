#pragma once

#include "client/features/common/route_table.h"

namespace client {

// The biosignal pages inside the sidebar shell, with the navigation bar hidden: the live
// collection view "/subject/detail/deviceEntry/:tableType/:jsonId/:targetId/:parentId/:groupId/
// :nodeId/:revertId/:revertType/:revertNodeId/:userId/:isTestMode" (every parameter an integer,
// else the router's error page; nothing opens it yet), the recordings list "/subject/biosignal",
// the cached data page "/subject/cached" and "/data/cached",
// and the report review page
// "/subject/detail/psyReportReview" and "/subject/cached/psyReportReview" for the extra object, a
// stored report (sliding in).
void registerBiosignalRoutes(RouteTable& table);

}  // namespace client
