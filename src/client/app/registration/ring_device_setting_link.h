#pragma once

#include <memory>

#include "chat/widgets/card/sub_widgets/device_setting_ring.h"

namespace hardware {
class BleRcRingService;
class BleRcRingSdk;
}  // namespace hardware

namespace client {

// The ring settings card's ring: the ring service and its codec, and the bound record. A frame
// that does not decode is logged and answers none. UI thread.
class RingDeviceSettingLink : public chat::DeviceSettingRing {
public:
    RingDeviceSettingLink(std::shared_ptr<hardware::BleRcRingService> ring,
                          std::shared_ptr<hardware::BleRcRingSdk> sdk);

    std::optional<models::DeviceInfo> resolveDevice() const override;
    std::optional<models::DeviceInfo> connectedDevice() const override;
    bool hasCurrentDevice() const override;
    void connectDevice(const models::DeviceInfo& device) override;
    void setSuspended(bool suspended) override;
    QString deviceName() const override;
    void requestConfig(chat::DeviceSettingMetric metric) override;
    void writeConfig(chat::DeviceSettingMetric metric, int minutes,
                     const chat::DeviceSettingAutoConfigSnapshot& config) override;
    Reply classify(const QByteArray& frame) const override;
    std::optional<framework::Json> decodeConfig(const QByteArray& frame) const override;
    LinkEvent linkEvent(const QVariant& payload) const override;

private:
    std::shared_ptr<hardware::BleRcRingService> _ring;
    std::shared_ptr<hardware::BleRcRingSdk> _sdk;
};

}  // namespace client
