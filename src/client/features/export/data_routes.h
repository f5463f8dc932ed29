#pragma once

#include "client/features/common/route_table.h"

namespace client {

// The data browsing and export pages: "/dashboard/export/config", the export configuration
// page (navigation hidden; the extra map's "projectId" and "groupId" preselect), "/data" and
// "/dashboard/userdata/:pageIndex", the user data screens, and the guard
// that sends an account without the export right from it to "/dashboard".
void registerDataRoutes(RouteTable& table);

// The guard alone: "/dashboard" for an export location the account may not open.
std::optional<QString> exportRightRedirect(const QString& path);

}  // namespace client
