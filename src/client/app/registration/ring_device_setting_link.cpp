#include "client/app/registration/ring_device_setting_link.h"

#include <QLoggingCategory>

#include "hardware/bluetooth/ble_rc_ring_service.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/rc_ring/sdk/frame_reader.h"
#include "hardware/device_config.h"

namespace client {

namespace {

Q_LOGGING_CATEGORY(lcRingSettings, "client.ring_settings")

hardware::AutoMode autoModeOf(chat::DeviceSettingMetric metric) {
    return hardware::autoModeFromCode(chat::deviceSettingAutoModeCode(metric));
}

bool isRing(const std::optional<models::DeviceInfo>& device) { return device && device->type == 1; }

}  // namespace

RingDeviceSettingLink::RingDeviceSettingLink(std::shared_ptr<hardware::BleRcRingService> ring,
                                             std::shared_ptr<hardware::BleRcRingSdk> sdk)
    : _ring(std::move(ring)), _sdk(std::move(sdk)) {}

std::optional<models::DeviceInfo> RingDeviceSettingLink::resolveDevice() const {
    const auto& current = _ring->connectedDevice();
    const auto& bound = hardware::DeviceConfig::currentDevice;
    if (isRing(current)) return current;
    if (isRing(bound)) return bound;
    return current ? current : bound;
}

std::optional<models::DeviceInfo> RingDeviceSettingLink::connectedDevice() const {
    if (_ring->connectionState() != framework::BleLinkState::connected) return std::nullopt;
    return _ring->connectedDevice();
}

bool RingDeviceSettingLink::hasCurrentDevice() const {
    return _ring->connectedDevice().has_value();
}

void RingDeviceSettingLink::connectDevice(const models::DeviceInfo& device) {
    _ring->connDevice(device, true);
}

void RingDeviceSettingLink::setSuspended(bool suspended) { _ring->hardwareSuspended = suspended; }

QString RingDeviceSettingLink::deviceName() const { return hardware::DeviceConfig::deviceName(); }

void RingDeviceSettingLink::requestConfig(chat::DeviceSettingMetric metric) {
    _ring->sendBleReq(_sdk->getAutomaticReq(autoModeOf(metric)));
}

void RingDeviceSettingLink::writeConfig(chat::DeviceSettingMetric metric, int minutes,
                                        const chat::DeviceSettingAutoConfigSnapshot& config) {
    _ring->sendBleReq(_sdk->setAutomaticHRMonitoringReq(
        hardware::openWorkModeFromCode(int(config.openWorkModel)), minutes, int(config.startHour),
        int(config.startMinute), int(config.endHour), int(config.endMinute), int(config.weekMask),
        autoModeOf(metric)));
}

chat::DeviceSettingRing::Reply RingDeviceSettingLink::classify(const QByteArray& frame) const {
    if (frame.isEmpty()) return Reply::other;
    switch (hardware::bleRcRingSdkCodeFromByte(quint8(frame[0]))) {
        case hardware::BleRcRingSdkCode::getDeviceAutoConfCode:
            return Reply::configRead;
        case hardware::BleRcRingSdkCode::setDeviceAutoConfCode:
            return Reply::configWritten;
        default:
            return Reply::other;
    }
}

std::optional<framework::Json> RingDeviceSettingLink::decodeConfig(const QByteArray& frame) const {
    try {
        const hardware::RingReply reply = hardware::BleRcRingSdk::getAutoHeart(frame);
        const auto* texts = std::get_if<hardware::RingTexts>(&reply.dicData);
        if (!texts) return std::nullopt;
        framework::Json map = framework::Json::object();
        for (const auto& [key, value] : texts->entries) map[key.toStdString()] = value;
        return map;
    } catch (const hardware::FrameError& error) {
        qCWarning(lcRingSettings) << "ring settings reply dropped:" << error.what();
        return std::nullopt;
    }
}

chat::DeviceSettingRing::LinkEvent RingDeviceSettingLink::linkEvent(const QVariant& payload) const {
    if (payload.metaType() != QMetaType::fromType<hardware::BleConnState>())
        return LinkEvent::other;
    switch (payload.value<hardware::BleConnState>()) {
        case hardware::BleConnState::connected:
            return LinkEvent::connected;
        case hardware::BleConnState::disconnect:
            return LinkEvent::disconnected;
        default:
            return LinkEvent::other;
    }
}

}  // namespace client
