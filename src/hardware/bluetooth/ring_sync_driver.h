#pragma once

#include <QByteArray>
#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>

#include "framework/core/event/event_bus.h"
#include "hardware/bluetooth/ring_notify_dispatcher.h"
#include "hardware/bluetooth/ring_sync_state.h"

namespace framework {
class ScheduleClock;
class ScheduleTimer;
}  // namespace framework

namespace hardware {

class BleRcRingSdk;

// Pulls a connected ring's stored history in one paced sync: battery, daily totals, step
// detail, sleep, static heart rate, HRV, dynamic heart rate, SpO2 and device time (with
// `withTemperature`, the temperature history as tenth step). A 200 ms tick on the injected
// clock moves to the next step when the current one got its end mark or stayed silent for
// 10 s, asks for a continuation after every 50 frames without an end mark, and ends after the
// last step or 120 s from the start. One sync per driver; a reconnection after it only shows
// "连接成功". Requests go out through `send`; replies come in through the dispatcher. UI thread.
class RingSyncDriver : public QObject {
    Q_OBJECT

public:
    using Sender = std::function<void(const QByteArray&)>;

    RingSyncDriver(BleRcRingSdk& sdk, framework::EventBus& bus,
                   std::shared_ptr<framework::ScheduleClock> clock, qint64 deviceId, Sender send,
                   bool withTemperature = false);
    ~RingSyncDriver() override;

    // Registers bleNotify on "bleDeviceNotifyDataDebug" and the state listener on
    // "bleDeviceConnStateChangeDebug", each without multi (a name that has a listener keeps it;
    // the skip is warned). cancelListenBleNotify removes them and stops both timers.
    void initListenBleNotify();
    void cancelListenBleNotify();

    // The link's state changed (the payload of "bleDeviceConnStateChangeDebug").
    void onBleConnStateChange(BleConnState state);
    RingNotifyDispatcher& dispatcher() { return _dispatcher; }

    const RingSyncState& state() const { return _state; }
    RingSyncState& state() { return _state; }
    // The number of end marks that completes the sync (9, or 10 with temperature).
    int stepCount() const;
    bool running() const { return _syncTimer != nullptr; }

Q_SIGNALS:
    // The shown state changed.
    void changed();
    // `finished` steps are done (1 up to stepCount()).
    void stepFinished(int finished);
    // The sync is over, complete or not.
    void syncEnded();

private:
    void startSyncTimer();
    void tick();
    void advance(const QDateTime& now);
    void continueTransfer();
    void startDeviceClock();

    BleRcRingSdk& _sdk;
    framework::EventBus& _bus;
    std::shared_ptr<framework::ScheduleClock> _clock;
    Sender _send;
    bool _withTemperature;
    RingSyncState _state;
    RingNotifyDispatcher _dispatcher;
    std::unique_ptr<framework::ScheduleTimer> _syncTimer;
    std::unique_ptr<framework::ScheduleTimer> _deviceClockTimer;
    framework::EventBus::Handle _notifyHandle = 0;
    framework::EventBus::Handle _stateHandle = 0;
};

}  // namespace hardware
