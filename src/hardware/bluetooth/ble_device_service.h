#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk_code.h"
#include "hardware/bluetooth/ring_link.h"
#include "models/devices/device_info.h"

namespace framework {
class EventBus;
class ScheduleClock;
class ScheduleTimer;
}  // namespace framework

namespace hardware {

class BleRcRingSdk;

// What the ring and the band service share: their own link to the device of a server record,
// the sendBleReq guards, the link events for the cards ("bleDeviceConnStateChange" with
// connected or disconnect, "bleDeviceNotifyData" with every frame as a list of byte values),
// the 300 s report timer on the injected clock, and the release that holds the reports between
// a logout and the next sign-in, whose arming lets go of another account's device. UI thread.
class BleDeviceService : public QObject {
    Q_OBJECT

public:
    static constexpr int kReportPeriodSecs = 300;
    static constexpr int kReportThrottleMs = 10 * 1000;
    static constexpr auto kReportThrottleKey = "actionReportDeviceData";

    const std::optional<models::DeviceInfo>& connectedDevice() const { return _connectedDevice; }
    framework::BleLinkState connectionState() const { return _link.connectionState(); }
    BleRcRingSdkCode currentCode = BleRcRingSdkCode::unKnown;
    int syncedCount() const { return _syncedCount; }
    int syncTotal() const { return _syncTotal; }
    bool reportTimerActive() const { return _reportTimer != nullptr; }

    // The account has signed out: until arm(), neither a timer tick nor a caller starts a report
    // or pass, which would send the account's rows with a cleared token or the next account's
    // session. The timer keeps running; the passes already under way end through their DAOs'
    // release.
    void release() { _released = true; }
    // An account has signed in: reports start again. A device record of another account (its
    // userId), connected or being connected, is forgotten with the link, so none of that
    // account's rows goes out under this session; so is DeviceConfig::currentDevice then. The
    // account's own device stays linked.
    void arm(qint64 accountId);
    bool released() const { return _released; }

    // The guards of the link (empty frame, link down, no write characteristic), then the write.
    void sendBleReq(const QByteArray& frame);
    // Connects the device of the record; a missing record or an empty address does nothing,
    // and while Bluetooth is not on it only logs "蓝牙未开". With the link up to the same device
    // and no forceRefresh it reports connected again.
    void connDevice(const std::optional<models::DeviceInfo>& record, bool forceRefresh = false);

protected:
    BleDeviceService(const BleRcRingSdk& sdk, std::shared_ptr<framework::BleTransport> transport,
                     framework::EventBus& bus, std::shared_ptr<framework::ScheduleClock> clock,
                     int syncTotal, QString sendErrorPrefix);
    ~BleDeviceService() override;

    // The link and its characteristics are ready; connectedDevice is set.
    virtual void onLinkReady() = 0;
    virtual void onFrame(const QByteArray& frame) = 0;

    // Starts the periodic report unless `skip` or a timer already runs.
    void initDataReportTimer(bool skip, std::function<void()> tick);
    // Emits "bleSyncProcessNotify" with the new count.
    void setSyncedCount(int count);
    void resetSyncedCount() { _syncedCount = 0; }

    framework::EventBus& _bus;
    std::shared_ptr<framework::ScheduleClock> _clock;

private:
    RingLink _link;
    QString _sendErrorPrefix;
    std::optional<models::DeviceInfo> _connectedDevice;
    std::optional<models::DeviceInfo> _connecting;
    int _syncedCount = 0;
    int _syncTotal;
    std::unique_ptr<framework::ScheduleTimer> _reportTimer;
    bool _released = false;
};

}  // namespace hardware
