#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace hardware {

// The facade the biosignal acquisition calls: each operation forwards to the current
// BiosignalPluginPlatform and returns its result (failures pass through). Stateless.
class BiosignalPlugin {
public:
    QCoro::Task<std::optional<bool>> connectDevice(QString macAddress, QString deviceName,
                                                   int deviceType) const;
    QCoro::Task<std::optional<bool>> disconnectDevice(QString macAddress) const;
    // `sources`: the device's list of source maps.
    QCoro::Task<std::optional<bool>> startAcquisition(QString macAddress, int samplingRate,
                                                      framework::Json sources) const;
    QCoro::Task<std::optional<bool>> stopAcquisition(QString macAddress) const;
    QCoro::Task<std::optional<bool>> readSensors(QString macAddress) const;
    QCoro::Task<std::optional<bool>> getProperties(QString macAddress) const;
    QCoro::Task<std::optional<bool>> getBattery(QString macAddress) const;
};

}  // namespace hardware
