#pragma once

#include "client/features/common/route_table.h"

namespace client {

// The chat workspace's part of the route table: "/murns/:murnId/chat" inside the sidebar shell,
// the sidebar hidden, building a quintarel::MurnChatPage for the path's Murn id with the
// route's extra as its launch arguments (none when the extra holds none). The Murn list at
// "/murns" itself has no page yet, so the chat route carries its full path.
void registerMurnChatRoutes(RouteTable& table);

}  // namespace client
