#pragma once

#include "client/app/router.h"

namespace client {

// The harness console at "/harness" and its detail page "/harness/detail" on the root
// navigator (they replace the shell), and a guard for them: without a session they open
// "/login", and for an account whose pages lack "harness" that is no administrator they open
// the home location.
void registerHarnessRoutes(RouteTable& table);

}  // namespace client
