#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "framework/platform/ble/ble_transport.h"

namespace hardware {

// One device link over the Bluetooth LE client: the device handle, its link state, the write
// and notify characteristics of the ring's service, and the guards every sendBleReq passes.
// When the handle connects it discovers the service, turns notifications on and reports ready;
// when the handle drops it forgets the characteristics and reports the drop. UI thread.
class RingLink : public QObject {
    Q_OBJECT

public:
    RingLink(std::shared_ptr<framework::BleTransport> transport, QString serviceUuid,
             QString writeUuid, QString notifyUuid);

    framework::BleTransport& transport() const { return *_transport; }
    const std::shared_ptr<framework::BleDevice>& device() const { return _device; }
    framework::BleLinkState connectionState() const { return _connectionState; }
    QList<framework::BleCharacteristic> services() const { return _services; }
    bool hasWriteCharacteristic() const { return _write.has_value(); }

    // A new handle for the address, followed from now on (a previous one is dropped first).
    void follow(const QString& address);
    // Asks the kept handle to connect; a failure logs "连接设备超时" and clears the GATT cache.
    void reconnect();
    // Forgets the subscriptions, disconnects a connected handle, forgets the characteristics and
    // the handle; disconnected afterwards. Emits nothing.
    void drop();

    // The guards of sendBleReq, then the write. `errorPrefix` starts the log line of a failed
    // write. Never throws; a refused frame is dropped.
    void send(const QByteArray& frame, const QString& errorPrefix);

Q_SIGNALS:
    void ready();
    void dropped();
    void frameNotified(const QByteArray& frame);
    void platformError(const QString& message);

private:
    void onState(framework::BleLinkState state);
    void onDiscovered(const QList<framework::BleCharacteristic>& found);

    std::shared_ptr<framework::BleTransport> _transport;
    QString _serviceUuid;
    QString _writeUuid;
    QString _notifyUuid;
    std::shared_ptr<framework::BleDevice> _device;
    QList<QMetaObject::Connection> _subscriptions;
    framework::BleLinkState _connectionState = framework::BleLinkState::disconnected;
    QList<framework::BleCharacteristic> _services;
    std::optional<framework::BleCharacteristic> _write;
    std::optional<framework::BleCharacteristic> _notify;
};

}  // namespace hardware
