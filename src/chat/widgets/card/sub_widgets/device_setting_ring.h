#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

#include "chat/widgets/card/sub_widgets/device_setting_models.h"
#include "framework/core/json/json.h"
#include "models/devices/device_info.h"

namespace chat {

// What the ring settings card needs of the ring: its records, its link, the two requests and
// the reading of their replies. The application implements it over the ring service and its
// codec; tests over the simulated ring. UI thread.
class DeviceSettingRing {
public:
    enum class Reply { configRead, configWritten, other };
    enum class LinkEvent { connected, disconnected, other };

    virtual ~DeviceSettingRing() = default;

    // The ring to read and write: the service's current record when it is a ring, else the bound
    // record when it is a ring, else either of them; none without both.
    virtual std::optional<models::DeviceInfo> resolveDevice() const = 0;
    // The record the ring service is connected to, when its link is up.
    virtual std::optional<models::DeviceInfo> connectedDevice() const = 0;
    virtual bool hasCurrentDevice() const = 0;
    virtual void connectDevice(const models::DeviceInfo& device) = 0;
    virtual void setSuspended(bool suspended) = 0;
    // The bound device's name for the header.
    virtual QString deviceName() const = 0;

    virtual void requestConfig(DeviceSettingMetric metric) = 0;
    // Writes the interval with the other settings as `config` holds them.
    virtual void writeConfig(DeviceSettingMetric metric, int minutes,
                             const DeviceSettingAutoConfigSnapshot& config) = 0;
    // What a notification is by its first byte.
    virtual Reply classify(const QByteArray& frame) const = 0;
    // The configuration texts of a read reply as a JSON object; none when the frame does not
    // decode.
    virtual std::optional<framework::Json> decodeConfig(const QByteArray& frame) const = 0;
    // What a "bleDeviceConnStateChange" payload says.
    virtual LinkEvent linkEvent(const QVariant& payload) const = 0;
};

}  // namespace chat
