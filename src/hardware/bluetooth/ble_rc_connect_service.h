#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "hardware/bluetooth/ring_link.h"
#include "models/devices/device_info.h"

namespace framework {
class EventBus;
}

namespace hardware {

class BleRcRingSdk;

// The ring link of the debug screen. Emits "bleDeviceConnStateChangeDebug" with a BleConnState
// (connecting and, when the link and its characteristics are ready, connected; disconnect when
// it drops), "bleDeviceNotifyDataDebug" with every notified frame as a list of byte values, and
// "toast" with a platform error's message. UI thread.
class BleRcConnectService : public QObject {
    Q_OBJECT

public:
    BleRcConnectService(const BleRcRingSdk& sdk, std::shared_ptr<framework::BleTransport> transport,
                        framework::EventBus& bus);

    QString macAddress() const { return _macAddress; }
    framework::BleLinkState connectionState() const { return _link.connectionState(); }
    const std::shared_ptr<framework::BleDevice>& device() const { return _link.device(); }
    QList<framework::BleCharacteristic> services() const { return _link.services(); }

    // Connects the ring at the address, or reconnects the handle kept from before (even when the
    // address differs); with the link up it reports connected again. Returns at once. Once the
    // link to that ring is ready, `record` (the ring's server record) becomes
    // DeviceConfig::currentDevice, the wearable the cards then link through the device services; it
    // stays so after the link drops.
    void connDevice(const QString& macAddress,
                    std::optional<models::DeviceInfo> record = std::nullopt);
    // Drops the link and returns to the initial state; emits nothing.
    void disConnDevice();
    // Writes the frame after the guards (empty frame, link down, no write characteristic), each
    // of which logs and drops it. Never throws.
    void sendBleReq(const QByteArray& frame);

private:
    void keepCurrentDevice();

    framework::EventBus& _bus;
    RingLink _link;
    QString _macAddress;
    std::optional<models::DeviceInfo> _record;
};

// The frame as the event payload: a list of byte values.
QVariant framePayload(const QByteArray& frame);

}  // namespace hardware
