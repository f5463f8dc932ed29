#pragma once

#include "client/routers/router.h"

namespace client {

// The subject workspace's part of the route table, inside the sidebar shell: "/subject" (the
// subject list, sidebar shown) with its children "home" (the user-mode home page, sliding in),
// "resources" (the resource library), "connect" (the ring debug screen) and the detail pages
// "detail" (tab number 1) and "detail/:tabIndex" (sidebar hidden): the internal subject page in
// the internal environment, else the general detail page. Under "detail" lie the task card
// page "card/:tableType/:tplId" and the data entry page "entry/…" with its ten integers.
// Pages of the workspace that are not built yet show the router's error page.
void registerSubjectRoutes(RouteTable& table);

}  // namespace client
