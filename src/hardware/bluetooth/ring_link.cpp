#include "hardware/bluetooth/ring_link.h"

#include "hardware/hardware_logging.h"

namespace hardware {

RingLink::RingLink(std::shared_ptr<framework::BleTransport> transport, QString serviceUuid,
                   QString writeUuid, QString notifyUuid)
    : _transport(std::move(transport)),
      _serviceUuid(std::move(serviceUuid)),
      _writeUuid(std::move(writeUuid)),
      _notifyUuid(std::move(notifyUuid)) {}

void RingLink::follow(const QString& address) {
    drop();
    _device = _transport->deviceFor(address);
    framework::BleDevice* device = _device.get();
    _subscriptions = {
        connect(device, &framework::BleDevice::stateChanged, this, &RingLink::onState),
        connect(device, &framework::BleDevice::characteristicsDiscovered, this,
                &RingLink::onDiscovered),
        connect(device, &framework::BleDevice::notified, this,
                [this](const QString& uuid, const QByteArray& value) {
                    if (_notify && uuid.compare(_notify->uuid, Qt::CaseInsensitive) == 0) {
                        Q_EMIT frameNotified(value);
                    }
                }),
        connect(device, &framework::BleDevice::platformError, this, &RingLink::platformError),
        connect(device, &framework::BleDevice::connectFailed, this,
                [device](const QString& message) {
                    qCDebug(lcHardwareLink).noquote() << QStringLiteral("连接设备超时 ") + message;
                    device->clearGattCache();
                }),
    };
    device->connectToDevice();
}

void RingLink::reconnect() {
    if (_device) _device->connectToDevice();
}

void RingLink::drop() {
    for (const auto& c : _subscriptions) disconnect(c);
    _subscriptions.clear();
    if (_device && _device->state() == framework::BleLinkState::connected) {
        _device->disconnectFromDevice();
    }
    _write.reset();
    _notify.reset();
    _services.clear();
    _device.reset();
    _connectionState = framework::BleLinkState::disconnected;
}

void RingLink::send(const QByteArray& frame, const QString& errorPrefix) {
    if (frame.isEmpty()) {
        qCDebug(lcHardwareLink) << "数据不能为空";
        return;
    }
    if (_connectionState == framework::BleLinkState::disconnected || !_device) {
        qCDebug(lcHardwareLink) << "蓝牙未连接";
        return;
    }
    if (!_write) {
        qCDebug(lcHardwareLink) << "蓝牙服务未发现";
        return;
    }
    try {
        _device->write(*_write, frame);
    } catch (const std::exception& e) {
        qCDebug(lcHardwareLink).noquote() << errorPrefix + QString::fromUtf8(e.what());
    }
}

void RingLink::onState(framework::BleLinkState state) {
    _connectionState = state;
    qCDebug(lcHardwareLink).noquote() << QStringLiteral("连接状态 ") + framework::toString(state);
    if (state == framework::BleLinkState::connected) {
        _device->discoverCharacteristics();
    } else if (state == framework::BleLinkState::disconnected) {
        _write.reset();
        _notify.reset();
        _services.clear();
        Q_EMIT dropped();
    }
}

void RingLink::onDiscovered(const QList<framework::BleCharacteristic>& found) {
    _services = found;
    auto pick = [&](const QString& uuid,
                    bool write) -> std::optional<framework::BleCharacteristic> {
        for (const auto& c : found) {
            if (c.serviceUuid.compare(_serviceUuid, Qt::CaseInsensitive) == 0 &&
                c.uuid.compare(uuid, Qt::CaseInsensitive) == 0 &&
                (write ? c.canWrite : c.canNotify)) {
                return c;
            }
        }
        return std::nullopt;
    };
    _write = pick(_writeUuid, true);
    _notify = pick(_notifyUuid, false);
    if (!_write || !_notify) {
        _write.reset();
        _notify.reset();
        qCWarning(lcHardwareLink) << "蓝牙服务未发现: the ring service lacks its characteristics";
        return;
    }
    _device->setNotify(*_notify, true);
    Q_EMIT ready();
}

}  // namespace hardware
