#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "framework/core/clock.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/rc_ring/sdk/frame_reader.h"
#include "hardware/bluetooth/rc_ring/sdk/ring_record_time.h"
#include "hardware/hardware_logging.h"

namespace hardware {

using Code = BleRcRingSdkCode;

namespace {

RingReply single(Code code, const char* dataType, RingReplyData data) {
    RingReply reply;
    reply.code = code;
    reply.dataType = QLatin1String(dataType);
    reply.dataEnd = true;
    reply.dicData = std::move(data);
    return reply;
}

QString dec(quint8 b) { return QString::number(b); }

double roundedTo2(double value) { return std::round(value * 100) / 100; }

// The bytes from offset as decimal numbers joined by ",".
QString series(const FrameReader& r, int offset, int count) {
    QStringList values;
    for (int i = 0; i < count; ++i) values.append(dec(r.byte(offset + i)));
    return values.join(u',');
}

// The record's time in epoch ms, or nullopt (logged) when its text does not parse.
std::optional<qint64> recordTime(const FrameReader& r, int offset, RingTimeForm form) {
    QString error;
    const auto time = parseRingRecordTime(ringRecordTimeText(r, offset, form), &error);
    if (!time) {
        qCDebug(lcHardwareCodec).noquote() << QStringLiteral("时间错误 ") + error;
        return std::nullopt;
    }
    return time->toMSecsSinceEpoch();
}

bool lastIsEndMark(const FrameReader& r) { return r.size() > 0 && r.last() == 0xFF; }

// Fixed-size records back to back from offset 0, time at record offsets 3 to 8; the transfer
// ends with a frame of no whole record or whose last byte is 0xFF.
template <class Record, class Fill>
RingReply fixedRecords(const QByteArray& frame, Code code, const char* dataType, int size,
                       RingTimeForm form, qint64 deviceId, Fill fill) {
    const FrameReader r(frame);
    const int count = r.size() / size;
    QList<Record> records;
    for (int k = 0; k < count; ++k) {
        const int base = k * size;
        const auto time = recordTime(r, base + 3, form);
        if (!time) continue;
        Record record;
        record.deviceId = deviceId;
        record.recordTime = *time;
        fill(record, r, base);
        records.append(record);
    }
    RingReply reply = single(code, dataType, records);
    reply.dataEnd = count == 0 || lastIsEndMark(r);
    return reply;
}

// Daily totals come as 26- or 27-byte records, told apart by the frame length only.
int totalStepRecordSize(int length) {
    if (length == 2) return 27;
    if (length % 26 == 0) return 26;
    if (length % 27 == 0) return 27;
    if ((length - 2) % 26 == 0) return 26;
    return 27;
}

}  // namespace

QString BleRcRingSdk::bcd2String(quint8 b) { return dec(b >> 4) + dec(b & 0x0F); }

QString BleRcRingSdk::byteToHexString(quint8 b) {
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

QString BleRcRingSdk::getByteString(quint8 b) {
    QStringList bits;
    for (int i = 0; i < 7; ++i) bits.append(dec((b >> i) & 1));
    return bits.join(u'-');
}

QString BleRcRingSdk::get4DataValue(const QByteArray& bytes) {
    if (bytes.size() != 4) return {};
    return QString::number(FrameReader(bytes).unsignedLe(0, 4));
}

RingReply BleRcRingSdk::convertTimeSuccessfulRes(const QByteArray& frame) {
    const FrameReader r(frame);
    return single(Code::setTimeCode, "1", RingTexts{{{"KPhoneDataLength", dec(r.byte(1))}}});
}

RingReply BleRcRingSdk::convertDeviceInfoRes(const QByteArray& frame) {
    const FrameReader r(frame);
    static constexpr std::pair<const char*, int> kKeys[] = {{"distancUnit", 1},
                                                            {"timeUnit", 2},
                                                            {"wristOn", 3},
                                                            {"temperatureUnit", 4},
                                                            {"NightMode", 5},
                                                            {"baseHeartRate", 9},
                                                            {"dcreenBrightness", 11},
                                                            {"dialinterface", 12},
                                                            {"SocialDistancedwitch", 13},
                                                            {"Lauage", 14}};
    r.byte(14);
    RingTexts texts;
    for (const auto& [key, offset] : kKeys) texts.entries.append({key, dec(r.byte(offset))});
    return single(Code::getDeviceInfoCode, "4", texts);
}

RingReply BleRcRingSdk::convertDeviceBatteryRes(const QByteArray& frame) {
    const FrameReader r(frame);
    return single(Code::getBatteryCode, "9", RingTexts{{{"batteryLevel", dec(r.byte(1))}}});
}

RingReply BleRcRingSdk::convertSensorDataResNew(const QByteArray& frame) {
    constexpr int kSampleSize = 18;
    const FrameReader r(frame);
    QList<RingSensorSample> samples;
    if (r.byte(1) != 1) {
        for (int base = 2; base + kSampleSize <= r.size(); base += kSampleSize) {
            int nonZero = 0;
            for (int i = 0; i < kSampleSize; ++i) nonZero += r.byte(base + i) != 0 ? 1 : 0;
            if (nonZero < 2) break;
            RingSensorSample s;
            s.x = r.signed16Le(base);
            s.y = r.signed16Le(base + 2);
            s.z = r.signed16Le(base + 4);
            if (r.unsignedLe(base + 10, 4) == 0) {
                s.green = r.unsignedLe(base + 6, 4);
            } else {
                s.red = r.unsignedLe(base + 6, 4);
                s.infrared = r.unsignedLe(base + 10, 4);
            }
            s.timestamp = framework::Clock::nowMs();
            samples.append(s);
        }
    }
    return single(Code::getDeviceSensorCode, "32", samples);
}

RingReply BleRcRingSdk::convertDeviceAddressRes(const QByteArray& frame) {
    const FrameReader r(frame);
    QStringList parts;
    for (int i = 1; i <= 6; ++i) parts.append(byteToHexString(r.byte(i)));
    return single(Code::getDeviceMacCode, "10", RingTexts{{{"macAddress", parts.join(u':')}}});
}

RingReply BleRcRingSdk::convertDeviceVersionRes(const QByteArray& frame) {
    const FrameReader r(frame);
    QStringList parts;
    for (int i = 1; i <= 4; ++i) parts.append(QString::number(r.byte(i), 16));
    return single(Code::getDeviceVersionCode, "11",
                  RingTexts{{{"deviceVersion", parts.join(u'.')}}});
}

RingReply BleRcRingSdk::convertRealTimeHealthyDataReqRes(const QByteArray& frame) {
    const FrameReader r(frame);
    return single(Code::getRealTimeDataCode, "40", static_cast<int>(r.byte(1)));
}

RingReply BleRcRingSdk::getAutoHeart(const QByteArray& frame) {
    const FrameReader r(frame);
    const quint32 interval = r.unsignedLe(7, 2);
    RingTexts texts;
    texts.entries = {{"openWorkModel", dec(r.byte(1))},
                     {"heartStartHour", byteToHexString(r.byte(2))},
                     {"heartStartMinute", byteToHexString(r.byte(3))},
                     {"heartEndHour", byteToHexString(r.byte(4))},
                     {"heartEndMinute", byteToHexString(r.byte(5))},
                     {"weekValue", getByteString(r.byte(6))},
                     {"intervalTime", QString::number(interval)}};
    return single(Code::getDeviceAutoConfCode, "16", texts);
}

RingReply BleRcRingSdk::convertDeviceNameRes(const QByteArray& frame) {
    const FrameReader r(frame);
    // The name is bytes 1 to length - 3; the last two bytes are the device's trailer.
    if (r.size() < 3)
        throw FrameError(QStringLiteral("device name frame of %1 bytes").arg(r.size()));
    QByteArray name;
    for (char c : r.bytes(1, r.size() - 3)) {
        if (c != '\0') name.append(c);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(name);
    if (utf8.hasError()) throw FrameError(QStringLiteral("device name is not UTF-8"));
    const Code code = bleRcRingSdkCodeFromByte(r.byte(0)) == Code::setDeviceNameCode
                          ? Code::setDeviceNameCode
                          : Code::getDeviceNameCode;
    return single(code, "61", RingTexts{{{"deviceName", text}}});
}

RingReply BleRcRingSdk::convertDeviceTimeRes(const QByteArray& frame) {
    const FrameReader r(frame);
    RingDeviceTime time;
    time.gpsExpirationTime = byteToHexString(r.byte(9)) + u':' + byteToHexString(r.byte(10)) +
                             u':' + byteToHexString(r.byte(11));
    time.strDeviceTime = ringRecordTimeText(r, 1, RingTimeForm::hex);
    time.deviceTime = parseRingRecordTime(time.strDeviceTime, nullptr);
    return single(Code::getDeviceTimeCode, "0", time);
}

RingReply BleRcRingSdk::convertUserInfoRes(const QByteArray& frame) {
    const FrameReader r(frame);
    QString deviceId;
    for (int i = 6; i <= 11; ++i) {
        if (const quint8 b = r.byte(i); b != 0) deviceId += QChar(b);
    }
    RingTexts texts;
    texts.entries = {{"MyGender", dec(r.byte(1))}, {"MyAge", dec(r.byte(2))},
                     {"MyHeight", dec(r.byte(3))}, {"MyWeight", dec(r.byte(4))},
                     {"MyStride", dec(r.byte(5))}, {"deviceId", deviceId}};
    return single(Code::getUserInfoCode, "2", texts);
}

RingReply BleRcRingSdk::setMethodSuccessful(const QString& dataType) {
    RingReply reply;
    reply.dataType = dataType;
    reply.dataEnd = true;
    return reply;
}

RingReply BleRcRingSdk::convertDeleteHrvRes() {
    RingReply reply = setMethodSuccessful(QStringLiteral("72"));
    reply.code = Code::getHRVTestRecordCode;
    return reply;
}

RingReply BleRcRingSdk::convertActivityDataBean(const QByteArray& frame, qint64 deviceId) {
    const FrameReader r(frame);
    r.byte(24);
    models::DwdDeviceRealtimeActivityData live;
    live.deviceId = deviceId;
    live.recordTime = framework::Clock::nowMs();
    live.step = r.unsignedLe(1, 4);
    live.calories = r.unsignedLe(5, 4) / 100.0;
    live.distance = r.unsignedLe(9, 4) / 100.0;
    live.exerciseTime = r.unsignedLe(13, 4);
    live.exerciseMinutes = live.exerciseTime / 60;
    live.heartRate = r.byte(21);
    live.temperatureData = roundedTo2(r.unsignedLe(22, 2) * 0.1);
    live.bloodOxygen = r.byte(24);
    return single(Code::getActivityRealTimeCode, "23", live);
}

RingReply BleRcRingSdk::convertTotalStepDataBean(const QByteArray& frame, qint64 deviceId) {
    const FrameReader r(frame);
    const int size = totalStepRecordSize(r.size());
    const int count = r.size() / size;
    bool end = count == 0;
    QList<models::DwdDeviceTotalStepData> records;
    for (int k = 0; k < count; ++k) {
        const int base = k * size;
        // The device's end trailer: 0xFF in the second byte after a record.
        const int trailer = size * (k + 1) + 1;
        if (r.has(trailer) && r.byte(trailer) == 0xFF) end = true;
        QString error;
        const auto day =
            parseRingRecordDate(ringRecordDateText(r, base + 2, RingTimeForm::hex), &error);
        if (!day) {
            qCDebug(lcHardwareCodec).noquote() << QStringLiteral("时间错误 ") + error;
            continue;
        }
        models::DwdDeviceTotalStepData record;
        record.deviceId = deviceId;
        record.recordTime = day->toMSecsSinceEpoch();
        record.totalStep = r.unsignedLe(base + 5, 4);
        record.exerciseTime = r.unsignedLe(base + 9, 4);
        record.distance = r.unsignedLe(base + 13, 4) / 100.0;
        record.calories = r.unsignedLe(base + 17, 4) / 100.0;
        record.goal = size == 26 ? r.byte(base + 21) : r.unsignedLe(base + 21, 2);
        records.append(record);
    }
    RingReply reply = single(Code::getTotalStepCode, "24", records);
    reply.dataEnd = end;
    return reply;
}

RingReply BleRcRingSdk::convertActivityDetailDataBean(const QByteArray& frame, qint64 deviceId) {
    return fixedRecords<models::DwdDeviceDetailStepData>(
        frame, Code::getActivityDetailCode, "25", 25, RingTimeForm::hex, deviceId,
        [](models::DwdDeviceDetailStepData& d, const FrameReader& r, int base) {
            d.totalStep = r.unsignedLe(base + 9, 2);
            d.calories = r.unsignedLe(base + 11, 2) / 100.0;
            d.distance = r.unsignedLe(base + 13, 2) / 100.0;
            d.arraySteps = series(r, base + 15, 10);
        });
}

RingReply BleRcRingSdk::convertSleepDataBean(const QByteArray& frame, qint64 deviceId) {
    constexpr int kRecordSize = 34;
    const FrameReader r(frame);
    const int length = r.size();
    const bool endMark = length >= 2 && r.byte(length - 2) == 0x53 && r.byte(length - 1) == 0xFF;
    QList<models::DwdDeviceSleepData> records;
    auto add = [&](qint64 time, const QString& values, qint64 unit) {
        models::DwdDeviceSleepData s;
        s.deviceId = deviceId;
        s.recordTime = time;
        s.arraySleepQuality = values;
        s.sleepUnitLength = unit;
        records.append(s);
    };
    if (length == 130 || (length == 132 && endMark)) {
        // One record of one-minute samples.
        if (const auto time = recordTime(r, 3, RingTimeForm::nibble)) {
            const int count = std::min<int>(r.byte(9), length - 10);
            add(*time, series(r, 10, count), 1);
        }
    } else if (length >= kRecordSize) {
        for (int k = 0; k < length / kRecordSize; ++k) {
            const int base = k * kRecordSize;
            const auto time = recordTime(r, base + 3, RingTimeForm::nibble);
            if (!time) continue;
            // A count above 24 runs on into the following bytes, up to the end of the frame.
            int count = r.byte(base + 9);
            if (base + 10 + count > length) {
                qCDebug(lcHardwareCodec).noquote()
                    << QStringLiteral("Error: sleep record of %1 values runs past the frame")
                           .arg(count);
                count = length - base - 10;
            }
            add(*time, series(r, base + 10, count), 5);
        }
    }
    RingReply reply = single(Code::getSleepRecordCode, "26", records);
    reply.dataEnd = endMark || (length != 130 && length != 132 && length < kRecordSize);
    return reply;
}

RingReply BleRcRingSdk::convertHeartDataBean(const QByteArray& frame, qint64 deviceId) {
    return fixedRecords<models::DwdDeviceDynamicHeartData>(
        frame, Code::getDynamicHRRecordCode, "27", 24, RingTimeForm::hex, deviceId,
        [](models::DwdDeviceDynamicHeartData& d, const FrameReader& r, int base) {
            d.arrayDynamicHR = series(r, base + 9, 15);
        });
}

RingReply BleRcRingSdk::convertOnceHeartDataBean(const QByteArray& frame, qint64 deviceId) {
    return fixedRecords<models::DwdDeviceStaticHeartData>(
        frame, Code::getStaticHRRecordCode, "28", 10, RingTimeForm::hex, deviceId,
        [](models::DwdDeviceStaticHeartData& d, const FrameReader& r, int base) {
            d.onceHeartValue = r.byte(base + 9);
        });
}

RingReply BleRcRingSdk::convertHrvTestDataBean(const QByteArray& frame, qint64 deviceId) {
    return fixedRecords<models::DwdDeviceHrvData>(
        frame, Code::getHRVTestRecordCode, "42", 15, RingTimeForm::hex, deviceId,
        [](models::DwdDeviceHrvData& d, const FrameReader& r, int base) {
            d.hrv = r.byte(base + 9);
            d.vascularAging = r.byte(base + 10);
            d.heartRate = r.byte(base + 11);
            d.stress = r.byte(base + 12);
            d.highBloodPressure = r.byte(base + 13);
            d.lowBloodPressure = r.byte(base + 14);
        });
}

RingReply BleRcRingSdk::convertTempDataBean(const QByteArray& frame, qint64 deviceId) {
    return fixedRecords<models::DwdDeviceTemperatureData>(
        frame, Code::getTemperatureRecordCode, "59", 11, RingTimeForm::nibble, deviceId,
        [](models::DwdDeviceTemperatureData& d, const FrameReader& r, int base) {
            d.temperature = roundedTo2(r.unsignedLe(base + 9, 2) * 0.1);
            d.bodyTemperature = 0.0;
            d.ambientTemperature = 0.0;
        });
}

RingReply BleRcRingSdk::convertSpo2DataBean(const QByteArray& frame, qint64 deviceId) {
    constexpr int kRecordSize = 10;
    constexpr int kHead = 3;
    const FrameReader r(frame);
    const int groups = r.size() / kRecordSize;
    qCDebug(lcHardwareCodec).noquote() << QStringLiteral("数据长度 %1").arg(groups);
    QList<models::DwdDeviceSpo2Data> records;
    RingReply reply;
    if (groups == 0) {
        reply = single(Code::getSpo2RecordCode, "102", records);
        reply.counter = 0;
        return reply;
    }
    const bool end = lastIsEndMark(r);
    const int counter = r.signed16Le(1);
    for (int base = kHead; base + kRecordSize <= r.size(); base += kRecordSize) {
        const auto time = recordTime(r, base, RingTimeForm::nibble);
        if (!time) continue;
        models::DwdDeviceSpo2Data s;
        s.deviceId = deviceId;
        s.recordTime = *time;
        s.bloodOxygen = r.byte(base + 6);
        records.append(s);
    }
    reply = single(Code::getSpo2RecordCode, "102", records);
    reply.dataEnd = end;
    reply.counter = counter;
    return reply;
}

}  // namespace hardware
