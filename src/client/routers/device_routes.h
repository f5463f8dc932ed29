#pragma once

#include "client/routers/router.h"

namespace client {

// The wearable device pages inside the sidebar shell, all with the navigation bar hidden: so
// far "/device/finder", the device finder over the registered DeviceApi, Bluetooth LE client
// and signed-in account.
void registerDeviceRoutes(RouteTable& table);

}  // namespace client
