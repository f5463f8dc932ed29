#pragma once

#include <QByteArray>
#include <optional>

#include "models/devices/device_info.h"
#include "models/devices/dwd_device_records.h"

namespace chat {

// What the breath card needs of the wearable: the bound record, the link, the real-time
// requests and the reading of their notifications. Requests go to the ring when the bound
// device is a ring and to the band otherwise; nothing is sent without local hardware. The
// application implements it over the hardware services; tests over a double. UI thread.
class BreathRing {
public:
    enum class Request { stepOn, stepOff, heartRateOn, heartRateOff };

    virtual ~BreathRing() = default;

    // The hardware service is the local flavour (not the web one).
    virtual bool isLocal() const = 0;
    virtual std::optional<models::DeviceInfo> boundDevice() const = 0;
    // The device the routing rule chooses is connected.
    virtual bool routedDeviceConnected() const = 0;
    virtual bool ringConnected() const = 0;
    virtual int syncedCount() const = 0;
    // Connects the bound ring (no forced refresh).
    virtual void connectRing(const models::DeviceInfo& device) = 0;
    virtual void setSuspended(bool suspended) = 0;
    virtual void send(Request request) = 0;
    // A real-time activity notification (by its first byte).
    virtual bool isActivityNotification(const QByteArray& frame) const = 0;
    // The notification's reading; none when it does not decode (logged).
    virtual std::optional<models::DwdDeviceRealtimeActivityData> activity(
        const QByteArray& frame, qint64 deviceId) const = 0;
};

}  // namespace chat
