#pragma once

#include "client/features/common/route_table.h"
#include "client/features/subject/subject_page_services.h"

namespace client {

// The subject workspace's part of the route table, inside the sidebar shell: "/subject" (the
// subject list, sidebar shown) with its children "resources" (the resource library), "connect"
// (the ring debug screen) and the detail pages "detail" (tab number 1) and "detail/:tabIndex"
// (sidebar hidden): the internal subject page in the internal environment, else the general
// detail page. Under "detail" lies the data entry page "entry/…" with its ten integers; the
// mode and quiz features nest "home" and the task card page beside them. Beside the tree:
// "/subject/detail/htp/view/:dataId", the drawing-test report view, and
// "/subject/healthy/:userId", a subject account's health summary. Pages of the workspace that
// are not built yet show the router's error page.
void registerSubjectRoutes(RouteTable& table);

// The detail pages' services from the service locator, as their routes fill them.
SubjectPageServices subjectPageServices();

}  // namespace client
