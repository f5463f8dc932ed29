#pragma once

#include "client/features/common/route_table.h"

namespace client {

// "creative-bench" under "/resource" (navigation bar hidden): the card-workflow bench page,
// opening the cloud draft of the query's "draftId" when given.
void registerCreativeRoutes(RouteTable& table);

}  // namespace client
