#pragma once

#include "client/routers/router.h"

namespace client {

// The wearable device pages inside the sidebar shell, all with the navigation bar hidden:
// "/device/finder", the device finder over the registered DeviceApi, Bluetooth LE client and
// signed-in account, and "/device/connect" and "/subject/connect", the ring debug screen for
// the extra map "macAddress", "deviceId", "deviceName", "deviceType".
void registerDeviceRoutes(RouteTable& table);

}  // namespace client
