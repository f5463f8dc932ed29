#pragma once

#include "client/features/common/route_table.h"

namespace client {

// The wearable device pages inside the sidebar shell, all with the navigation bar hidden:
// "/device/finder", the device finder over the registered DeviceApi, Bluetooth LE client and
// signed-in account, and "/device/connect", the ring debug screen; "/device", the device list
// (sidebar shown), and
// "/subject/device/:deviceId", one device's page.
void registerDeviceRoutes(RouteTable& table);

}  // namespace client
