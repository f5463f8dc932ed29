#pragma once

#include "client/features/common/route_table.h"

namespace client {

// "zareve-bench" under "/resource" (navigation bar hidden): the knowledge-library bench,
// opening the query's "libraryId" when given.
void registerZareveRoutes(RouteTable& table);

}  // namespace client
