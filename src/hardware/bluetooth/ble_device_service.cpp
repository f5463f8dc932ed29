#include "hardware/bluetooth/ble_device_service.h"

#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/schedule_clock.h"
#include "hardware/bluetooth/ble_rc_connect_service.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/device_config.h"
#include "hardware/hardware_logging.h"

namespace hardware {

BleDeviceService::BleDeviceService(const BleRcRingSdk& sdk,
                                   std::shared_ptr<framework::BleTransport> transport,
                                   framework::EventBus& bus,
                                   std::shared_ptr<framework::ScheduleClock> clock, int syncTotal,
                                   QString sendErrorPrefix)
    : _bus(bus),
      _clock(std::move(clock)),
      _link(std::move(transport), sdk.serviceUuid, sdk.characteristicUuids.value(0),
            sdk.characteristicUuids.value(1)),
      _sendErrorPrefix(std::move(sendErrorPrefix)),
      _syncTotal(syncTotal) {
    if (_link.transport().adapterState() == framework::BleAdapterState::unsupported) {
        qCDebug(lcHardwareLink) << "不支持蓝牙";
    }
    connect(&_link, &RingLink::ready, this, [this] {
        _connectedDevice = _connecting;
        DeviceConfig::currentDevice = _connecting;
        qCDebug(lcHardwareLink).noquote()
            << QStringLiteral("设备已连接 ") + (_connecting ? _connecting->macAddress : QString());
        _bus.emit(framework::EventType::bleDeviceConnStateChange,
                  QVariant::fromValue(BleConnState::connected));
        onLinkReady();
    });
    connect(&_link, &RingLink::dropped, this, [this] {
        _bus.emit(framework::EventType::bleDeviceConnStateChange,
                  QVariant::fromValue(BleConnState::disconnect));
    });
    connect(&_link, &RingLink::frameNotified, this, [this](const QByteArray& frame) {
        _bus.emit(framework::EventType::bleDeviceNotifyData, framePayload(frame));
        onFrame(frame);
    });
    connect(&_link, &RingLink::platformError, this,
            [](const QString& message) { qCDebug(lcHardwareLink).noquote() << message; });
}

BleDeviceService::~BleDeviceService() = default;

void BleDeviceService::sendBleReq(const QByteArray& frame) { _link.send(frame, _sendErrorPrefix); }

void BleDeviceService::connDevice(const std::optional<models::DeviceInfo>& record,
                                  bool forceRefresh) {
    if (!record || record->macAddress.isEmpty()) return;
    if (_link.transport().adapterState() != framework::BleAdapterState::on) {
        qCDebug(lcHardwareLink) << "蓝牙未开";
        return;
    }
    _connecting = record;
    const bool sameDevice = _link.device() && _link.device()->address().compare(
                                                  record->macAddress, Qt::CaseInsensitive) == 0;
    if (sameDevice && !forceRefresh &&
        _link.connectionState() == framework::BleLinkState::connected &&
        _link.hasWriteCharacteristic()) {
        _bus.emit(framework::EventType::bleDeviceConnStateChange,
                  QVariant::fromValue(BleConnState::connected));
        return;
    }
    _link.follow(record->macAddress);
}

void BleDeviceService::arm(qint64 accountId) {
    _released = false;
    const auto foreign = [accountId](const std::optional<models::DeviceInfo>& device) {
        return device && device->userId != accountId;
    };
    if (foreign(DeviceConfig::currentDevice)) DeviceConfig::currentDevice.reset();
    if (!foreign(_connectedDevice) && !foreign(_connecting)) return;
    _connectedDevice.reset();
    _connecting.reset();
    // Without the link, the account's next connect of the same device links it afresh and
    // takes its own record.
    _link.drop();
}

void BleDeviceService::initDataReportTimer(bool skip, std::function<void()> tick) {
    if (skip || _reportTimer) return;
    _reportTimer = _clock->periodic(std::chrono::seconds(kReportPeriodSecs), std::move(tick));
}

void BleDeviceService::setSyncedCount(int count) {
    _syncedCount = count;
    _bus.emit(framework::EventType::bleSyncProcessNotify, count);
}

}  // namespace hardware
