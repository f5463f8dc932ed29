#pragma once

#include <QString>
#include <optional>

namespace hardware {

// The time of each device's last finished sync, in "user_device_sync_time.hive": a JSON map
// from the device id (text) to epoch milliseconds, replaced whole through the atomic writer and
// readable by the user only. A missing or unreadable file counts as empty. UI thread.
class DeviceSyncTimes {
public:
    static constexpr auto kFileName = "user_device_sync_time.hive";

    // An empty folder means the application's data folder.
    explicit DeviceSyncTimes(QString folder = {});

    // Stores the current time (framework::Clock) for DeviceConfig::currentDevice; without a
    // current device it does nothing. Throws IoError when the file cannot be written.
    void recordCurrentDevice() const;
    std::optional<qint64> lastSync(qint64 deviceId) const;
    QString path() const;

private:
    QString _folder;
};

}  // namespace hardware
