#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <variant>

#include "framework/core/json/json.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk_code.h"
#include "models/devices/dwd_device_records.h"

namespace hardware {

// A reply's map of texts, in the order the parser filled it.
struct RingTexts {
    QList<std::pair<QString, QString>> entries;

    // The text under `key`; an empty text when there is none.
    QString value(const QString& key) const;
    bool operator==(const RingTexts&) const = default;
};

// The device clock reply: the clock's text, that text as a local time when it parses, and the
// GPS expiry "hh:mm:ss" bytes.
struct RingDeviceTime {
    QString strDeviceTime;
    std::optional<QDateTime> deviceTime;
    QString gpsExpirationTime;
    bool operator==(const RingDeviceTime&) const = default;
};

// One raw sensor sample: acceleration and either a green-only or a red and infrared reading.
struct RingSensorSample {
    qint64 x = 0;
    qint64 y = 0;
    qint64 z = 0;
    qint64 green = 0;
    qint64 red = 0;
    qint64 infrared = 0;
    qint64 timestamp = 0;  // epoch ms of the parse
    bool operator==(const RingSensorSample&) const = default;
};

// The payload of a reply: nothing (an acknowledgment), texts, the measured kind of a real-time
// request, the device clock, sensor samples, the live activity figures or the history records.
using RingReplyData =
    std::variant<std::monostate, RingTexts, int, RingDeviceTime, QList<RingSensorSample>,
                 models::DwdDeviceRealtimeActivityData, QList<models::DwdDeviceTotalStepData>,
                 QList<models::DwdDeviceDetailStepData>, QList<models::DwdDeviceSleepData>,
                 QList<models::DwdDeviceDynamicHeartData>, QList<models::DwdDeviceStaticHeartData>,
                 QList<models::DwdDeviceHrvData>, QList<models::DwdDeviceTemperatureData>,
                 QList<models::DwdDeviceSpo2Data>>;

// One decoded reply frame.
struct RingReply {
    BleRcRingSdkCode code = BleRcRingSdkCode::unKnown;
    QString dataType;      // decimal text naming the reply kind
    bool dataEnd = false;  // the frame ends its transfer, or is a single-frame reply
    RingReplyData dicData;
    std::optional<int> counter;  // SpO2 replies only

    // {"dataType", "dataEnd", "dicData"[, "counter"]}, as the log lines print it.
    framework::Json toJson() const;
    bool operator==(const RingReply&) const = default;
};

}  // namespace hardware
