#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>

#include "hardware/bluetooth/ring_sync_state.h"

namespace framework {
class EventBus;
}

namespace hardware {

class BleRcRingSdk;
struct RingReply;

// Decodes every reply frame of a sync with the parser of its response code and applies it to
// the shared state: the end marks that pace the driver, the battery, the device clock, the
// automatic-measurement setting, live measurement values and the record lists. A frame that
// fails to decode is logged ("发生错误 ") and dropped; no exception leaves dispatch. UI thread.
class RingNotifyDispatcher {
public:
    struct Hooks {
        std::function<void(const QByteArray&)> send;  // a request back to the ring
        std::function<void()> rebuild;                // the shown state changed
        std::function<void()> deviceTimeSet;          // a new device time arrived
    };

    RingNotifyDispatcher(BleRcRingSdk& sdk, framework::EventBus& bus, RingSyncState& state,
                         qint64 deviceId, Hooks hooks);

    // The payload of "bleDeviceNotifyDataDebug": ignored unless a non-empty list of byte values.
    void bleNotify(const QVariant& payload);
    void dispatch(const QByteArray& frame);

private:
    void apply(BleRcRingSdkCode code, const QByteArray& frame);
    void onHistory(BleRcRingSdkCode code, const QByteArray& frame);
    void onRealTime(const RingReply& reply);
    void onAutoConfig(const RingReply& reply);
    void onDeviceTime(const RingReply& reply);
    void countEndMark(const RingReply& reply);
    void toast(const QString& text);

    BleRcRingSdk& _sdk;
    framework::EventBus& _bus;
    RingSyncState& _state;
    qint64 _deviceId;
    Hooks _hooks;
};

}  // namespace hardware
