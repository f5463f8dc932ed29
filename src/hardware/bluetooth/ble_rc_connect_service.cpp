#include "hardware/bluetooth/ble_rc_connect_service.h"

#include <QVariantList>

#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/device_config.h"
#include "hardware/hardware_logging.h"

namespace hardware {

QVariant framePayload(const QByteArray& frame) {
    QVariantList bytes;
    bytes.reserve(frame.size());
    for (char c : frame) bytes.append(int(static_cast<quint8>(c)));
    return bytes;
}

BleRcConnectService::BleRcConnectService(const BleRcRingSdk& sdk,
                                         std::shared_ptr<framework::BleTransport> transport,
                                         framework::EventBus& bus)
    : _bus(bus),
      _link(std::move(transport), sdk.serviceUuid, sdk.characteristicUuids.value(0),
            sdk.characteristicUuids.value(1)) {
    if (_link.transport().adapterState() == framework::BleAdapterState::unsupported) {
        qCDebug(lcHardwareLink) << "不支持蓝牙";
    }
    connect(&_link, &RingLink::ready, this, [this] {
        keepCurrentDevice();
        _bus.emit(framework::EventType::bleDeviceConnStateChangeDebug,
                  QVariant::fromValue(BleConnState::connected));
    });
    connect(&_link, &RingLink::dropped, this, [this] {
        _bus.emit(framework::EventType::bleDeviceConnStateChangeDebug,
                  QVariant::fromValue(BleConnState::disconnect));
    });
    connect(&_link, &RingLink::frameNotified, this, [this](const QByteArray& frame) {
        _bus.emit(framework::EventType::bleDeviceNotifyDataDebug, framePayload(frame));
    });
    connect(&_link, &RingLink::platformError, this, [this](const QString& message) {
        qCDebug(lcHardwareLink).noquote() << message;
        _bus.emit(framework::EventType::toast, message);
    });
}

void BleRcConnectService::connDevice(const QString& macAddress,
                                     std::optional<models::DeviceInfo> record) {
    qCDebug(lcHardwareLink).noquote()
        << QStringLiteral("设备:") + (device() ? device()->address() : QStringLiteral("null")) +
               QStringLiteral(" 连接状态 ") + framework::toString(connectionState()) +
               QStringLiteral(",需要连接的设备:") + macAddress;
    _record = std::move(record);
    _bus.emit(framework::EventType::bleDeviceConnStateChangeDebug,
              QVariant::fromValue(BleConnState::connecting));
    if (device() && connectionState() == framework::BleLinkState::connected) {
        keepCurrentDevice();
        _bus.emit(framework::EventType::bleDeviceConnStateChangeDebug,
                  QVariant::fromValue(BleConnState::connected));
        return;
    }
    if (!device()) {
        _macAddress = macAddress;
        qCDebug(lcHardwareLink) << "尝试直接连接";
        _link.follow(macAddress);
        return;
    }
    qCDebug(lcHardwareLink) << "蓝牙设备断开连接,尝试重连";
    _link.reconnect();
}

void BleRcConnectService::keepCurrentDevice() {
    // A handle kept from before may be another ring than the record names.
    if (_record && device() &&
        device()->address().compare(_record->macAddress, Qt::CaseInsensitive) == 0) {
        DeviceConfig::currentDevice = _record;
    }
}

void BleRcConnectService::disConnDevice() {
    _link.drop();
    _macAddress.clear();
    _record.reset();
}

void BleRcConnectService::sendBleReq(const QByteArray& frame) {
    _link.send(frame, QStringLiteral("消息发送发生错误 "));
}

}  // namespace hardware
