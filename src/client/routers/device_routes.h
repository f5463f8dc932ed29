#pragma once

#include "client/routers/router.h"

namespace client {

// The wearable device pages inside the sidebar shell, all with the navigation bar hidden:
// "/device/finder", the device finder over the registered DeviceApi, Bluetooth LE client and
// signed-in account, and "/device/connect", the ring debug screen.
void registerDeviceRoutes(RouteTable& table);

// A route at `path` (navigation bar hidden) building the ring debug screen for the extra map
// "macAddress", "deviceId", "deviceName", "deviceType"; the subject workspace places it as
// "/subject/connect" too.
framework::Route deviceDebugRoute(QString path);

}  // namespace client
