#pragma once

#include "client/app/router.h"

namespace client {

// The bench pages inside the sidebar shell: "/scholar", the research-data bench behind its
// permission gate (sidebar hidden).
void registerBenchRoutes(RouteTable& table);

}  // namespace client
