#pragma once

#include <functional>
#include <memory>

#include "hardware/bluetooth/ble_device_service.h"

namespace hardware {

class Dwd2318DataDao;

// The band for the cards: connects the band of a server record, keeps its link state and
// forwards its notifications. Its raw data has no decoder, so nothing of the link is stored.
// Every 300 s (while anything is stored) `_report` exports and uploads the band's raw rows,
// kind after kind, under the ring's throttle key. UI thread.
class BleRcBandService : public BleDeviceService {
    Q_OBJECT

public:
    // `projectId` gives the signed-in user's current project (0 without one).
    BleRcBandService(BleRcRingSdk& sdk, std::shared_ptr<Dwd2318DataDao> exporter,
                     std::function<qint64()> projectId,
                     std::shared_ptr<framework::BleTransport> transport, framework::EventBus& bus,
                     std::shared_ptr<framework::ScheduleClock> clock);

    // Starts one export pass unless released or the throttle holds the key; returns at once.
    // `finished` (tests) runs when the pass has ended, or at once when none started.
    void _report(bool force = false, std::function<void()> finished = {});

protected:
    void onLinkReady() override {}
    void onFrame(const QByteArray&) override {}

private:
    std::shared_ptr<Dwd2318DataDao> _exporter;
    std::function<qint64()> _projectId;
};

}  // namespace hardware
