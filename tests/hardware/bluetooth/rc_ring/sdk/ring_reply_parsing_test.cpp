#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "framework/core/clock.h"
#include "framework/core/json/json.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/rc_ring/sdk/frame_reader.h"
#include "hardware/bluetooth/rc_ring/sdk/ring_record_time.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using hardware::BleRcRingSdk;
using hardware::BleRcRingSdkCode;
using hardware::FrameError;
using hardware::RingReply;

QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

qint64 localMs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toMSecsSinceEpoch();
}

template <class T>
const T& payload(const RingReply& reply) {
    return std::get<T>(reply.dicData);
}

TEST(RingResponseCodes, ConvertNamesAndTexts) {
    struct Case {
        quint8 byte;
        BleRcRingSdkCode code;
    };
    const Case cases[] = {
        {0x53, BleRcRingSdkCode::getSleepRecordCode},
        {0x00, BleRcRingSdkCode::unKnown},
        {0x99, BleRcRingSdkCode::unKnown},
        {0x80, BleRcRingSdkCode::getRealTimeDataStateCode},
        {0x3D, BleRcRingSdkCode::setDeviceNameCode},
        {0x70, BleRcRingSdkCode::getACCRecodeCode},
        {0x71, BleRcRingSdkCode::getActivityIntensityRecordCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(hardware::bleRcRingSdkCodeFromByte(c.byte), c.code);
    }
    // The values' positions are what the dispatcher and the band export go by.
    EXPECT_EQ(static_cast<int>(BleRcRingSdkCode::getSleepRecordCode), 19);
    EXPECT_EQ(static_cast<int>(BleRcRingSdkCode::getRealTimeDataStateCode), 30);
    EXPECT_EQ(hardware::bleRcRingSdkCodeByte(BleRcRingSdkCode::getSpo2RecordCode), 0x66);
    EXPECT_EQ(hardware::bleRcRingSdkCodeName(BleRcRingSdkCode::getSleepRecordCode),
              "BleRcRingSdkCode.getSleepRecordCode");
    EXPECT_EQ(hardware::bleRcRingSdkCodeText(BleRcRingSdkCode::getDynamicHRRecordCode),
              QString::fromUtf8("获取动态心率(HR)数据"));
    for (int i = 0; i <= 30; ++i) {
        const auto code = static_cast<BleRcRingSdkCode>(i);
        EXPECT_EQ(hardware::bleRcRingSdkCodeFromByte(hardware::bleRcRingSdkCodeByte(code)), code);
    }
}

TEST(RingByteTexts, ConvertSingleBytes) {
    EXPECT_EQ(BleRcRingSdk::bcd2String(0x25), "25");
    EXPECT_EQ(BleRcRingSdk::bcd2String(0x5A), "510");
    EXPECT_EQ(BleRcRingSdk::bcd2String(0x00), "00");
    EXPECT_EQ(BleRcRingSdk::byteToHexString(0x25), "25");
    EXPECT_EQ(BleRcRingSdk::byteToHexString(0x5A), "5A");
    EXPECT_EQ(BleRcRingSdk::byteToHexString(0x08), "08");
    EXPECT_EQ(BleRcRingSdk::getByteString(127), "1-1-1-1-1-1-1");
    EXPECT_EQ(BleRcRingSdk::getByteString(0x85), "1-0-1-0-0-0-0");
    EXPECT_EQ(BleRcRingSdk::get4DataValue(hex("04030201")), "16909060");
    EXPECT_EQ(BleRcRingSdk::get4DataValue(hex("FFFFFFFF")), "4294967295");
    EXPECT_EQ(BleRcRingSdk::get4DataValue(hex("040302")), "");
}

TEST(RingRecordTime, ChecksTheLayoutThenCarriesFields) {
    struct Case {
        const char* text;
        std::optional<qint64> ms;
    };
    const Case cases[] = {
        {"2025-03-07 14:05:09", localMs(2025, 3, 7, 14, 5, 9)},
        {"2000-00-00 00:00:00", localMs(1999, 11, 30)},
        {"2025-13-01 00:00:00", localMs(2026, 1, 1)},
        {"2025-02-30 00:00:00", localMs(2025, 3, 2)},
        {"2025-03-07 25:61:00", localMs(2025, 3, 8, 2, 1)},
        {"201010-01-01 00:00:00", localMs(201010, 1, 1)},
        {"2025-1A-07 14:05:09", std::nullopt},
        {"2025-110-07 14:05:09", std::nullopt},
        {"2025-03-07 14:05", std::nullopt},
        {"202-03-07 14:05:09", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        const auto time = hardware::parseRingRecordTime(QString::fromLatin1(c.text), &error);
        EXPECT_EQ(time ? std::optional(time->toMSecsSinceEpoch()) : std::nullopt, c.ms);
        EXPECT_EQ(error.isEmpty(), c.ms.has_value());
    }
    EXPECT_EQ(hardware::parseRingRecordDate("2025-03-07", nullptr)->toMSecsSinceEpoch(),
              localMs(2025, 3, 7));
    EXPECT_FALSE(hardware::parseRingRecordDate("2025-3-07", nullptr));
}

TEST(RingSingleReplies, DecodeIntoTheirMaps) {
    struct Case {
        const char* name;
        std::function<RingReply(const QByteArray&)> parse;
        QByteArray frame;
        const char* json;
    };
    const Case cases[] = {
        {"time set", BleRcRingSdk::convertTimeSuccessfulRes, hex("0110"),
         R"({"dataType":"1","dataEnd":true,"dicData":{"KPhoneDataLength":"16"}})"},
        {"battery", BleRcRingSdk::convertDeviceBatteryRes, hex("135A000000"),
         R"({"dataType":"9","dataEnd":true,"dicData":{"batteryLevel":"90"}})"},
        {"mac", BleRcRingSdk::convertDeviceAddressRes, hex("220C1A2B3C4D5E000000"),
         R"({"dataType":"10","dataEnd":true,"dicData":{"macAddress":"0C:1A:2B:3C:4D:5E"}})"},
        {"version", BleRcRingSdk::convertDeviceVersionRes, hex("2701000A02000000"),
         R"({"dataType":"11","dataEnd":true,"dicData":{"deviceVersion":"1.0.a.2"}})"},
        {"real-time kind", BleRcRingSdk::convertRealTimeHealthyDataReqRes, hex("2803"),
         R"({"dataType":"40","dataEnd":true,"dicData":3})"},
        {"automatic setting", BleRcRingSdk::getAutoHeart, hex("2B02083022007F0A00000000"),
         R"({"dataType":"16","dataEnd":true,"dicData":{"openWorkModel":"2",
            "heartStartHour":"08","heartStartMinute":"30","heartEndHour":"22",
            "heartEndMinute":"00","weekValue":"1-1-1-1-1-1-1","intervalTime":"10"}})"},
        {"device info", BleRcRingSdk::convertDeviceInfoRes, hex("040102030405060708090A0B0C0D0E"),
         R"({"dataType":"4","dataEnd":true,"dicData":{"distancUnit":"1","timeUnit":"2",
            "wristOn":"3","temperatureUnit":"4","NightMode":"5","baseHeartRate":"9",
            "dcreenBrightness":"11","dialinterface":"12","SocialDistancedwitch":"13",
            "Lauage":"14"}})"},
        {"user info", BleRcRingSdk::convertUserInfoRes, hex("42011EAA464B41420043000000"),
         R"({"dataType":"2","dataEnd":true,"dicData":{"MyGender":"1","MyAge":"30",
            "MyHeight":"170","MyWeight":"70","MyStride":"75","deviceId":"ABC"}})"},
        // The name stops three bytes before the end; zero bytes are dropped.
        {"name", BleRcRingSdk::convertDeviceNameRes,
         hex("3E") + QByteArray("\xE6\xBC\x94\xE7\xA4\xBA") + hex("00") + hex("52") + hex("0000"),
         R"({"dataType":"61","dataEnd":true,"dicData":{"deviceName":"演示R"}})"},
        {"empty name", BleRcRingSdk::convertDeviceNameRes, hex("3E0000"),
         R"({"dataType":"61","dataEnd":true,"dicData":{"deviceName":""}})"},
        {"device time", BleRcRingSdk::convertDeviceTimeRes, hex("41250307140509000001020300"),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RingReply reply = c.parse(c.frame);
        if (c.json) {
            EXPECT_EQ(reply.toJson(), framework::json::parse(QByteArray(c.json)));
        }
        EXPECT_TRUE(reply.dataEnd);
    }
    EXPECT_EQ(BleRcRingSdk::convertDeviceNameRes(hex("3D41420000")).code,
              BleRcRingSdkCode::setDeviceNameCode);

    const auto time = payload<hardware::RingDeviceTime>(
        BleRcRingSdk::convertDeviceTimeRes(hex("41250307140509000001020300")));
    EXPECT_EQ(time.strDeviceTime, "2025-03-07 14:05:09");
    EXPECT_EQ(time.deviceTime->toMSecsSinceEpoch(), localMs(2025, 3, 7, 14, 5, 9));
    EXPECT_EQ(time.gpsExpirationTime, "01:02:03");
    // A clock that does not parse gives no time, not a failure.
    const RingReply bad = BleRcRingSdk::convertDeviceTimeRes(hex("41251A07140509000001020300"));
    EXPECT_EQ(payload<hardware::RingDeviceTime>(bad).strDeviceTime, "2025-1A-07 14:05:09");
    EXPECT_FALSE(payload<hardware::RingDeviceTime>(bad).deviceTime);
    EXPECT_TRUE(bad.toJson()["dicData"]["deviceTime"].is_null());

    const RingReply ack = BleRcRingSdk::setMethodSuccessful("89");
    EXPECT_EQ(ack.toJson(), framework::json::parse(QByteArray(R"({"dataType":"89","dataEnd":true,
        "dicData":{}})")));
    EXPECT_EQ(BleRcRingSdk::convertDeleteHrvRes().dataType, "72");
}

TEST(RingSingleReplies, ShortOrMalformedFramesThrowFrameError) {
    struct Case {
        const char* name;
        std::function<RingReply(const QByteArray&)> parse;
        QByteArray frame;
    };
    const auto live = [](const QByteArray& f) {
        return BleRcRingSdk::convertActivityDataBean(f, 1);
    };
    const Case cases[] = {
        {"battery, empty", BleRcRingSdk::convertDeviceBatteryRes, QByteArray()},
        {"battery, code only", BleRcRingSdk::convertDeviceBatteryRes, hex("13")},
        {"device info, 14 bytes", BleRcRingSdk::convertDeviceInfoRes,
         hex("040102030405060708090A0B0C0D")},
        {"real-time activity, 24 bytes", live, QByteArray(24, '\x01')},
        {"automatic setting, 8 bytes", BleRcRingSdk::getAutoHeart, hex("2B02083022007F0A")},
        {"device time, 11 bytes", BleRcRingSdk::convertDeviceTimeRes,
         hex("4125030714050900000102")},
        {"mac, 6 bytes", BleRcRingSdk::convertDeviceAddressRes, hex("220C1A2B3C4D")},
        {"version, 4 bytes", BleRcRingSdk::convertDeviceVersionRes, hex("27010000")},
        {"user info, 11 bytes", BleRcRingSdk::convertUserInfoRes, hex("42011EAA464B4142004300")},
        {"name, 2 bytes", BleRcRingSdk::convertDeviceNameRes, hex("3E00")},
        {"name, not UTF-8", BleRcRingSdk::convertDeviceNameRes, hex("3EFFFE410000")},
        {"name, cut sequence", BleRcRingSdk::convertDeviceNameRes, hex("3EE6BC0000")},
        {"sensor, 1 byte", BleRcRingSdk::convertSensorDataResNew, hex("20")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.parse(c.frame), FrameError);
    }
}

TEST(RingSingleReplies, LiveActivityAndSensorSamples) {
    const QDateTime now(QDate(2025, 3, 7), QTime(9, 0), Qt::UTC);
    framework::Clock::setFixed(now);
    const RingReply live = BleRcRingSdk::convertActivityDataBean(hex("09"
                                                                     "D2040000"
                                                                     "2E160000"
                                                                     "96000000"
                                                                     "7D000000"
                                                                     "00000000"
                                                                     "48"
                                                                     "6D01"
                                                                     "62"),
                                                                 7);
    const auto& a = payload<models::DwdDeviceRealtimeActivityData>(live);
    EXPECT_EQ(live.dataType, "23");
    EXPECT_EQ(a.deviceId, 7);
    EXPECT_EQ(a.recordTime, now.toMSecsSinceEpoch());
    EXPECT_EQ(a.step, 1234);
    EXPECT_DOUBLE_EQ(a.calories, 56.78);
    EXPECT_DOUBLE_EQ(a.distance, 1.5);
    EXPECT_EQ(a.exerciseTime, 125);
    EXPECT_EQ(a.exerciseMinutes, 2);
    EXPECT_EQ(a.heartRate, 72);
    EXPECT_DOUBLE_EQ(a.temperatureData, 36.5);
    EXPECT_EQ(a.bloodOxygen, 98);
    EXPECT_FALSE(a.update);

    // Green only, red and infrared, then a sample of one non-zero byte ends the walk.
    const QByteArray sensor = hex("2000") + hex("0100FEFF0300100000000000000000000000") +
                              hex("000000000000050000000700000000000000") +
                              hex("000000000000000000000000000000000009") +
                              hex("010001000100010000000000000000000000");
    const auto samples =
        payload<QList<hardware::RingSensorSample>>(BleRcRingSdk::convertSensorDataResNew(sensor));
    const qint64 t = now.toMSecsSinceEpoch();
    EXPECT_EQ(samples,
              (QList<hardware::RingSensorSample>{{1, -2, 3, 16, 0, 0, t}, {0, 0, 0, 0, 5, 7, t}}));
    QByteArray off = sensor;
    off[1] = 1;
    EXPECT_TRUE(
        payload<QList<hardware::RingSensorSample>>(BleRcRingSdk::convertSensorDataResNew(off))
            .isEmpty());
    framework::Clock::setFixed(std::nullopt);
}

// 10-byte static heart-rate record: time in hex form at 3 to 8, the value at 9.
QByteArray staticRecord(const char* time, quint8 value) {
    return hex("000000") + hex(time) + QByteArray(1, static_cast<char>(value));
}

TEST(RingHistoryReplies, FixedRecordsAndTheirEndMarks) {
    const QByteArray two = staticRecord("250307140509", 72) + staticRecord("250307143009", 0xFE);
    const RingReply open = BleRcRingSdk::convertOnceHeartDataBean(two, 5);
    EXPECT_EQ(open.dataType, "28");
    EXPECT_FALSE(open.dataEnd);
    EXPECT_EQ(payload<QList<models::DwdDeviceStaticHeartData>>(open),
              (QList<models::DwdDeviceStaticHeartData>{
                  {5, localMs(2025, 3, 7, 14, 5, 9), 72, false},
                  {5, localMs(2025, 3, 7, 14, 30, 9), 0xFE, false}}));
    const RingReply closed = BleRcRingSdk::convertOnceHeartDataBean(two + hex("00FF"), 5);
    EXPECT_TRUE(closed.dataEnd);
    EXPECT_EQ(payload<QList<models::DwdDeviceStaticHeartData>>(closed).size(), 2);
    // No whole record ends the transfer.
    EXPECT_TRUE(BleRcRingSdk::convertOnceHeartDataBean(hex("55000000"), 5).dataEnd);
    EXPECT_TRUE(BleRcRingSdk::convertOnceHeartDataBean(QByteArray(), 5).dataEnd);

    // A month of 0x1A skips its record only; all-zero bytes are 30 November 1999.
    const QByteArray mixed = staticRecord("251A07140509", 60) + staticRecord("000000000000", 61);
    EXPECT_EQ(payload<QList<models::DwdDeviceStaticHeartData>>(
                  BleRcRingSdk::convertOnceHeartDataBean(mixed, 5)),
              (QList<models::DwdDeviceStaticHeartData>{{5, localMs(1999, 11, 30), 61, false}}));

    const auto hrv = payload<QList<models::DwdDeviceHrvData>>(
        BleRcRingSdk::convertHrvTestDataBean(hex("000000250307140509") + hex("2D1E46287850"), 5));
    ASSERT_EQ(hrv.size(), 1);
    EXPECT_EQ(hrv[0], (models::DwdDeviceHrvData{5, localMs(2025, 3, 7, 14, 5, 9), 45, 30, 40, 120,
                                                80, 70, false}));

    const auto dynamic =
        payload<QList<models::DwdDeviceDynamicHeartData>>(BleRcRingSdk::convertHeartDataBean(
            hex("000000250307140509") + hex("3C3D3E3F404142434445464748494A"), 5));
    ASSERT_EQ(dynamic.size(), 1);
    EXPECT_EQ(dynamic[0].arrayDynamicHR, "60,61,62,63,64,65,66,67,68,69,70,71,72,73,74");

    const RingReply detail = BleRcRingSdk::convertActivityDetailDataBean(
        hex("000000250307140000") + hex("E803") + hex("F401") + hex("4B00") +
            hex("0102030405060708090A") + hex("FF"),
        5);
    EXPECT_TRUE(detail.dataEnd);
    const auto steps = payload<QList<models::DwdDeviceDetailStepData>>(detail);
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps[0], (models::DwdDeviceDetailStepData{5, localMs(2025, 3, 7, 14), 1000, 5.0,
                                                         0.75, "1,2,3,4,5,6,7,8,9,10", false}));

    // Temperature reads its time in nibble form, so 0x1A is "110" and fails as well.
    const RingReply temps = BleRcRingSdk::convertTempDataBean(
        hex("000000250307140509") + hex("6D01") + hex("000000251A07140509") + hex("6E01"), 5);
    EXPECT_EQ(payload<QList<models::DwdDeviceTemperatureData>>(temps),
              (QList<models::DwdDeviceTemperatureData>{
                  {5, localMs(2025, 3, 7, 14, 5, 9), 36.5, 0.0, 0.0, false}}));
    EXPECT_EQ(temps.toJson().dump(),
              R"({"dataType":"59","dataEnd":false,"dicData":[{"deviceId":5,"recordTime":)" +
                  std::to_string(localMs(2025, 3, 7, 14, 5, 9)) +
                  R"(,"temperature":36.5,"bodyTemperature":0.0,"ambientTemperature":0.0,)"
                  R"("update":false}]})");
}

// A daily-total record of 26 or 27 bytes: date at 2 to 4, 10000 steps, 3600 s, 7.34 km,
// 250.5 kcal, goal 8000 (27 bytes) or 0x40 (26 bytes).
QByteArray totalRecord(int size) {
    QByteArray r = hex("0000250307") + hex("10270000") + hex("100E0000") + hex("DE020000") +
                   hex("DA610000") + hex("401F");
    return r + QByteArray(size - r.size(), '\0');
}

TEST(RingHistoryReplies, DailyTotalsTellTheirRecordSizeByLength) {
    const QByteArray long56 = totalRecord(27) + totalRecord(27) + hex("00FF");
    const RingReply ended = BleRcRingSdk::convertTotalStepDataBean(long56, 3);
    EXPECT_EQ(ended.dataType, "24");
    EXPECT_TRUE(ended.dataEnd);
    const auto records = payload<QList<models::DwdDeviceTotalStepData>>(ended);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0], (models::DwdDeviceTotalStepData{3, localMs(2025, 3, 7), 10000, 250.5,
                                                          7.34, 8000, 3600, false}));
    EXPECT_FALSE(
        BleRcRingSdk::convertTotalStepDataBean(totalRecord(27) + totalRecord(27) + hex("0000"), 3)
            .dataEnd);

    const auto short52 = payload<QList<models::DwdDeviceTotalStepData>>(
        BleRcRingSdk::convertTotalStepDataBean(totalRecord(26) + totalRecord(26), 3));
    ASSERT_EQ(short52.size(), 2);
    EXPECT_EQ(short52[1].goal, 0x40);
    // 54 bytes are two 27-byte records, even when two 26-byte ones and a trailer were meant.
    const auto read54 = payload<QList<models::DwdDeviceTotalStepData>>(
        BleRcRingSdk::convertTotalStepDataBean(totalRecord(26) + totalRecord(26) + hex("00FF"), 3));
    ASSERT_EQ(read54.size(), 2);
    EXPECT_EQ(read54[0].goal, 0x40 + 256 * 0x1F);
    const RingReply empty = BleRcRingSdk::convertTotalStepDataBean(hex("5100"), 3);
    EXPECT_TRUE(empty.dataEnd);
    EXPECT_TRUE(payload<QList<models::DwdDeviceTotalStepData>>(empty).isEmpty());
}

// A 34-byte sleep record: time in nibble form at 3 to 8, the count at 9, stages from 10.
QByteArray sleepRecord(const char* time, quint8 count, quint8 stage) {
    return hex("000000") + hex(time) + QByteArray(1, static_cast<char>(count)) +
           QByteArray(24, static_cast<char>(stage));
}

TEST(RingHistoryReplies, SleepFramesOfOneMinuteOrFiveMinuteRecords) {
    QByteArray frame = sleepRecord("250306230000", 24, 1) + sleepRecord("250307010000", 24, 2) +
                       sleepRecord("250307030000", 24, 3) + QByteArray(30, '\0');
    ASSERT_EQ(frame.size(), 132);
    const RingReply five = BleRcRingSdk::convertSleepDataBean(frame, 9);
    EXPECT_EQ(five.dataType, "26");
    EXPECT_FALSE(five.dataEnd);
    const auto records = payload<QList<models::DwdDeviceSleepData>>(five);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[1].recordTime, localMs(2025, 3, 7, 1));
    EXPECT_EQ(records[1].arraySleepQuality, QStringList(24, "2").join(','));
    EXPECT_EQ(records[1].sleepUnitLength, 5);

    frame[130] = 0x53;
    frame[131] = static_cast<char>(0xFF);
    const RingReply one = BleRcRingSdk::convertSleepDataBean(frame, 9);
    EXPECT_TRUE(one.dataEnd);
    const auto minute = payload<QList<models::DwdDeviceSleepData>>(one);
    ASSERT_EQ(minute.size(), 1);
    EXPECT_EQ(minute[0].recordTime, localMs(2025, 3, 6, 23));
    EXPECT_EQ(minute[0].sleepUnitLength, 1);
    EXPECT_EQ(minute[0].arraySleepQuality, QStringList(24, "1").join(','));

    // A count above 24 runs on into the next record, and stops at the end of the frame.
    QByteArray runOn = sleepRecord("250306230000", 26, 1) + sleepRecord("250307010000", 30, 2);
    const auto ran =
        payload<QList<models::DwdDeviceSleepData>>(BleRcRingSdk::convertSleepDataBean(runOn, 9));
    ASSERT_EQ(ran.size(), 2);
    EXPECT_EQ(ran[0].perMinutesQuality().size(), 26);
    EXPECT_EQ(ran[0].perMinutesQuality().mid(24), (QList<qint64>{0, 0}));
    EXPECT_EQ(ran[1].perMinutesQuality().size(), 24);

    const RingReply tiny = BleRcRingSdk::convertSleepDataBean(hex("53000000"), 9);
    EXPECT_TRUE(tiny.dataEnd);
    EXPECT_TRUE(payload<QList<models::DwdDeviceSleepData>>(tiny).isEmpty());
    EXPECT_TRUE(
        BleRcRingSdk::convertSleepDataBean(sleepRecord("250306230000", 24, 1) + hex("53FF"), 9)
            .dataEnd);
}

TEST(RingHistoryReplies, Spo2FramesCarryACounterAfterTheirHead) {
    const QByteArray records =
        hex("250307140000") + hex("62000000") + hex("000000000000") + hex("61000000");
    const RingReply open = BleRcRingSdk::convertSpo2DataBean(hex("660200") + records, 4);
    EXPECT_EQ(open.dataType, "102");
    EXPECT_FALSE(open.dataEnd);
    EXPECT_EQ(open.counter, 2);
    EXPECT_EQ(payload<QList<models::DwdDeviceSpo2Data>>(open),
              (QList<models::DwdDeviceSpo2Data>{{4, localMs(2025, 3, 7, 14), 98, false},
                                                {4, localMs(1999, 11, 30), 97, false}}));
    QStringList keys;
    const Json json = open.toJson();
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    EXPECT_EQ(keys, (QStringList{"dataType", "dataEnd", "dicData", "counter"}));

    const RingReply ended =
        BleRcRingSdk::convertSpo2DataBean(hex("66FFFF") + records + hex("FF"), 4);
    EXPECT_TRUE(ended.dataEnd);
    EXPECT_EQ(ended.counter, -1);
    EXPECT_EQ(payload<QList<models::DwdDeviceSpo2Data>>(ended).size(), 2);

    const RingReply none = BleRcRingSdk::convertSpo2DataBean(hex("660100250307140000"), 4);
    EXPECT_TRUE(none.dataEnd);
    EXPECT_EQ(none.counter, 0);
    EXPECT_TRUE(payload<QList<models::DwdDeviceSpo2Data>>(none).isEmpty());
}

}  // namespace
