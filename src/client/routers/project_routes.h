#pragma once

#include "client/routers/router.h"

namespace client {

// The project pages inside the sidebar shell; so far "/project/flow/editor/:navId", the
// navigation flow editor of the configured product line, with the navigation bar hidden. A
// flow id that is no integer shows "暂无数据".
void registerProjectRoutes(RouteTable& table);

}  // namespace client
