#include "client/app/registration/ring_breath_link.h"

#include <QLoggingCategory>

#include "hardware/bluetooth/ble_rc_band_service.h"
#include "hardware/bluetooth/ble_rc_ring_service.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/rc_ring/sdk/frame_reader.h"
#include "hardware/device_config.h"
#include "plat/hardware_service.h"

namespace client {

namespace {

Q_LOGGING_CATEGORY(lcRingBreath, "client.ring_breath")

constexpr int kHeartRateKind = 2;

}  // namespace

RingBreathLink::RingBreathLink(std::shared_ptr<plat::HardwareService> hardware)
    : _hardware(std::move(hardware)),
      _local(dynamic_cast<plat::LocalHardwareService*>(_hardware.get())) {}

bool RingBreathLink::isLocal() const { return _local && !_hardware->isWeb(); }

std::optional<models::DeviceInfo> RingBreathLink::boundDevice() const {
    return hardware::DeviceConfig::currentDevice;
}

bool RingBreathLink::boundToRing() const {
    const auto& bound = hardware::DeviceConfig::currentDevice;
    return bound && bound->type == 1;
}

bool RingBreathLink::routedDeviceConnected() const {
    if (!isLocal()) return false;
    const hardware::BleDeviceService* service =
        boundToRing() ? static_cast<const hardware::BleDeviceService*>(_local->ringService().get())
                      : _local->bandService().get();
    return service && service->connectionState() == framework::BleLinkState::connected;
}

bool RingBreathLink::ringConnected() const {
    return isLocal() && _local->ringService() &&
           _local->ringService()->connectionState() == framework::BleLinkState::connected;
}

int RingBreathLink::syncedCount() const {
    return isLocal() && _local->ringService() ? _local->ringService()->syncedCount() : 0;
}

void RingBreathLink::connectRing(const models::DeviceInfo& device) {
    if (isLocal() && _local->ringService()) _local->ringService()->connDevice(device, false);
}

void RingBreathLink::setSuspended(bool suspended) {
    if (isLocal() && _local->ringService()) _local->ringService()->hardwareSuspended = suspended;
}

void RingBreathLink::send(Request request) {
    if (!isLocal() || !_local->sdk()) return;
    const hardware::BleRcRingSdk& sdk = *_local->sdk();
    QByteArray frame;
    switch (request) {
        case Request::stepOn:
            frame = sdk.getRealTimeStepReq(true, true);
            break;
        case Request::stepOff:
            frame = sdk.getRealTimeStepReq(false, false);
            break;
        case Request::heartRateOn:
            frame = sdk.getRealTimeHealthyDatReq(kHeartRateKind, true, 1000);
            break;
        case Request::heartRateOff:
            frame = sdk.getRealTimeHealthyDatReq(kHeartRateKind, false, 30);
            break;
    }
    if (boundToRing()) {
        if (_local->ringService()) _local->ringService()->sendBleReq(frame);
    } else if (_local->bandService()) {
        _local->bandService()->sendBleReq(frame);
    }
}

bool RingBreathLink::isActivityNotification(const QByteArray& frame) const {
    return !frame.isEmpty() && hardware::bleRcRingSdkCodeFromByte(quint8(frame[0])) ==
                                   hardware::BleRcRingSdkCode::getActivityRealTimeCode;
}

std::optional<models::DwdDeviceRealtimeActivityData> RingBreathLink::activity(
    const QByteArray& frame, qint64 deviceId) const {
    try {
        const hardware::RingReply reply =
            hardware::BleRcRingSdk::convertActivityDataBean(frame, deviceId);
        if (const auto* live = std::get_if<models::DwdDeviceRealtimeActivityData>(&reply.dicData))
            return *live;
        return std::nullopt;
    } catch (const hardware::FrameError& error) {
        qCWarning(lcRingBreath) << "real-time activity frame dropped:" << error.what();
        return std::nullopt;
    }
}

}  // namespace client
