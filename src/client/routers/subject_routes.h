#pragma once

#include "client/routers/router.h"

namespace client {

// The subject workspace's part of the route table, inside the sidebar shell: "/subject" (the
// subject list, sidebar shown) with the detail pages "detail" (tab number 1) and
// "detail/:tabIndex" (sidebar hidden): the internal subject page in the internal environment,
// else "暂无数据" with a way back until the general page exists. It comes after the shell's
// routes, so the shell's "/subject/home" still matches first. Pages of the workspace that are
// not built yet show the router's error page.
void registerSubjectRoutes(RouteTable& table);

}  // namespace client
