#pragma once

#include <memory>

#include "hardware/bluetooth/ble_device_service.h"
#include "hardware/bluetooth/ring_sync_state.h"

namespace models {
class UserApi;
}

namespace hardware {

class BleRcRingSdk;
class HealthRecordWriter;
class RingSyncDriver;
class DwdBloodOxygenDao;
class DwdStaticHRDao;
class DwdHrvDao;
class DwdTemperatureDao;
class DwdDetailStepDao;
class DwdSleepDao;
class DwdTotalStepDao;
class DwdDynamicHrDao;

// The ring for the cards. When its link is ready it runs one sync of ten steps (the debug
// screen's nine and the temperature history), emits "bleSyncProcessNotify" with each finished
// step and, once the records are stored through the writer for the connected record's user and
// device, "bleSyncCompleteEnd". Every 300 s, while uploads are on, and whenever a caller
// forces it, `report` starts the eight health uploads. UI thread.
class BleRcRingService : public BleDeviceService {
    Q_OBJECT

public:
    struct Daos {
        std::shared_ptr<DwdBloodOxygenDao> bloodOxygen;
        std::shared_ptr<DwdStaticHRDao> staticHR;
        std::shared_ptr<DwdHrvDao> hrv;
        std::shared_ptr<DwdTemperatureDao> temperature;
        std::shared_ptr<DwdDetailStepDao> detailStep;
        std::shared_ptr<DwdSleepDao> sleep;
        std::shared_ptr<DwdTotalStepDao> totalStep;
        std::shared_ptr<DwdDynamicHrDao> dynamicHr;
    };

    BleRcRingService(BleRcRingSdk& sdk, Daos daos, std::shared_ptr<models::UserApi> userApi,
                     std::shared_ptr<framework::BleTransport> transport, framework::EventBus& bus,
                     std::shared_ptr<HealthRecordWriter> writer,
                     std::shared_ptr<framework::ScheduleClock> clock);
    ~BleRcRingService() override;

    // Set by the cards that drive the ring themselves (breathing, ring settings) while they do.
    bool hardwareSuspended = false;

    // Starts the eight uploads for the connected device without waiting for them, through the
    // shared throttle; nothing while released, while uploads are off and force is false, without
    // a device id or without a network.
    void report(bool force = false);

protected:
    void onLinkReady() override;
    void onFrame(const QByteArray& frame) override;

private:
    void finishSync();

    BleRcRingSdk& _sdk;
    Daos _daos;
    std::shared_ptr<models::UserApi> _userApi;
    std::shared_ptr<HealthRecordWriter> _writer;
    std::unique_ptr<RingSyncDriver> _sync;
};

}  // namespace hardware
