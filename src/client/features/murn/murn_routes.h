#pragma once

#include "client/features/common/route_table.h"

namespace client {

// The personal agents' pages in the sidebar shell: "/murns" (the list, with the sidebar shown;
// its chat action goes to "/murns/<id>/chat") and below it ":murnId/dashboard" (the dashboard,
// whose "开始对话" goes to the same chat location). A malformed id shows the router's error page.
void registerMurnRoutes(RouteTable& table);

}  // namespace client
