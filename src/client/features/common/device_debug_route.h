#pragma once

#include <QString>

#include "framework/platform/router.h"

namespace client {

// A route at `path` (navigation bar hidden) building the ring debug screen for the extra map
// "macAddress", "deviceId", "deviceName", "deviceType"; the device pages place it as
// "/device/connect", the subject workspace as "/subject/connect".
framework::Route deviceDebugRoute(QString path);

}  // namespace client
