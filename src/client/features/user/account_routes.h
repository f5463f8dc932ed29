#pragma once

#include "client/features/common/route_table.h"

namespace client {

// The account screens' part of the route table: on the root navigator "/" (loading), "/login"
// with "code/:mobile", "review/:status" and "register" (their sidebar hidden), and
// "/appSelection"; inside the sidebar shell "/home" (the welcome page) and "/profile", both with
// the sidebar shown; after the shell "/error".
void registerAccountRoutes(RouteTable& table);

}  // namespace client
