#pragma once

#include "client/features/common/route_table.h"

namespace client {

// The agent studio's pages inside the sidebar shell, navigation bar hidden: "/preinquiry" (the
// pre-consultation screen built from the route's extra map), "/agent/detail/:agentId" (the
// agent bench), "/agent/template/:templateId" (the template and its nodes),
// "/agent/datarow/:datasetId" (the
// dataset's stored rows), "/agent/dataset/:datasetId" and
// "/dataset/detail/:datasetId" (the data console; an id that is no integer shows the error page).
void registerStudioRoutes(RouteTable& table);

}  // namespace client
