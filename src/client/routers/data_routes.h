#pragma once

#include "client/routers/router.h"

namespace client {

// The data browsing and export pages: "/dashboard/export/config", the export configuration
// page (navigation hidden; the extra map's "projectId" and "groupId" preselect),
// "/subject/detail/htp/view/:dataId", the drawing-test report view,
// "/subject/healthy/:userId", a subject account's health summary, and the guard
// that sends an account without the export right from it to "/dashboard".
void registerDataRoutes(RouteTable& table);

// The guard alone: "/dashboard" for an export location the account may not open.
std::optional<QString> exportRightRedirect(const QString& path);

}  // namespace client
