#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "models/devices/device_info.h"

namespace models {

// The shared state of the wearable device: whether a scan runs, the battery level, the count of
// the current sync and the device's server record. Created with its initial values at start-up
// and kept for the life of the process; the screens that scan and sync keep their own state, so
// nothing changes these values. UI thread only.
class DeviceStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool scanning READ scanning CONSTANT)
    Q_PROPERTY(int batteryLevel READ batteryLevel CONSTANT)
    Q_PROPERTY(int curtSyncCount READ curtSyncCount CONSTANT)
    Q_PROPERTY(std::optional<models::DeviceInfo> deviceInfo READ deviceInfo CONSTANT)

public:
    using QObject::QObject;

    bool scanning() const { return _scanning; }
    int batteryLevel() const { return _batteryLevel; }
    int curtSyncCount() const { return _curtSyncCount; }
    const std::optional<DeviceInfo>& deviceInfo() const { return _deviceInfo; }

    // "scanning: false,\nbatteryLevel: 0,\ncurtSyncCount: 0,\ndeviceInfo: null\n    "; a
    // record is written as its compact JSON.
    QString toString() const;

private:
    bool _scanning = false;
    int _batteryLevel = 0;
    int _curtSyncCount = 0;
    std::optional<DeviceInfo> _deviceInfo;
};

}  // namespace models
