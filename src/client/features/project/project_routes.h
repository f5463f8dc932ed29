#pragma once

#include "client/features/common/route_table.h"

namespace client {

// The research projects' part of the route table, inside the sidebar shell: "/schedule" (the
// schedule page, sidebar shown) with "edit" (one node's push-plan editor from the extra values
// "groupId", "parentId", "endTime", "groupName", "navCategory" as the category's JSON text,
// "editPermission", "executePermission" and "bottomPadding") and
// "subTask/:groupId/:parentId/:navType/:navId" (a group plan's subject plans, extra values
// "title" and "navEndTime"), both with the sidebar hidden; and "/project/flow/editor/:navId",
// the navigation flow editor of the configured product line, with the navigation bar hidden (a
// flow id that is no integer shows "暂无数据").
void registerProjectRoutes(RouteTable& table);

}  // namespace client
