#include "models/stores/device_store.h"

#include "framework/core/json/json.h"

namespace models {

QString DeviceStore::toString() const {
    const QString device =
        _deviceInfo ? framework::json::dump(_deviceInfo->toJson()) : QStringLiteral("null");
    return QStringLiteral(
               "scanning: %1,\nbatteryLevel: %2,\ncurtSyncCount: %3,\ndeviceInfo: %4\n    ")
        .arg(_scanning ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(_batteryLevel)
        .arg(_curtSyncCount)
        .arg(device);
}

}  // namespace models
