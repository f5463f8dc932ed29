#include "hardware/device_sync_times.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "framework/core/clock.h"
#include "framework/core/json/json.h"
#include "framework/platform/atomic_file.h"
#include "hardware/device_config.h"

namespace hardware {

namespace {

framework::Json readTimes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return framework::Json::object();
    const auto parsed = framework::json::tryParse(file.readAll());
    return parsed && parsed->is_object() ? *parsed : framework::Json::object();
}

}  // namespace

DeviceSyncTimes::DeviceSyncTimes(QString folder) : _folder(std::move(folder)) {}

QString DeviceSyncTimes::path() const {
    const QString folder = _folder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               : _folder;
    return QDir(folder).filePath(QLatin1String(kFileName));
}

void DeviceSyncTimes::recordCurrentDevice() const {
    if (!DeviceConfig::currentDevice) return;
    framework::Json times = readTimes(path());
    times[std::to_string(DeviceConfig::currentDevice->id)] = framework::Clock::nowMs();
    framework::writeFileAtomically(path(), framework::json::dumpUtf8(times),
                                   framework::FileAccess::UserOnly);
}

std::optional<qint64> DeviceSyncTimes::lastSync(qint64 deviceId) const {
    const framework::Json times = readTimes(path());
    const std::string key = std::to_string(deviceId);
    if (!times.contains(key) || !times[key].is_number_integer()) return std::nullopt;
    return times[key].get<qint64>();
}

}  // namespace hardware
