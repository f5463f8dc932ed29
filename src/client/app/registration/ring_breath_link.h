#pragma once

#include <memory>

#include "chat/widgets/card/breath_ring.h"

namespace plat {
class HardwareService;
class LocalHardwareService;
}  // namespace plat

namespace client {

// The breath card's wearable: the hardware service's ring and band and their codec, and the
// bound record. UI thread.
class RingBreathLink : public chat::BreathRing {
public:
    explicit RingBreathLink(std::shared_ptr<plat::HardwareService> hardware);

    bool isLocal() const override;
    std::optional<models::DeviceInfo> boundDevice() const override;
    bool routedDeviceConnected() const override;
    bool ringConnected() const override;
    int syncedCount() const override;
    void connectRing(const models::DeviceInfo& device) override;
    void setSuspended(bool suspended) override;
    void send(Request request) override;
    bool isActivityNotification(const QByteArray& frame) const override;
    std::optional<models::DwdDeviceRealtimeActivityData> activity(const QByteArray& frame,
                                                                  qint64 deviceId) const override;

private:
    bool boundToRing() const;

    std::shared_ptr<plat::HardwareService> _hardware;
    plat::LocalHardwareService* _local = nullptr;
};

}  // namespace client
