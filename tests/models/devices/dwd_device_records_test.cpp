#include "models/devices/dwd_device_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "framework/core/json/format_error.h"
#include "framework/core/json/json.h"
#include "models/api/device_api.h"
#include "models/json_literal.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using framework::JsonTypeError;

using models_test::keysOf;

Json sleepJson() {
    return models_test::j(
        R"({"deviceId":4,"recordTime":1000,"arraySleepQuality":"1,2,3","sleepUnitLength":1})");
}

TEST(DwdSleepRecord, WritesEveryOptionalAsNullAndReadsItBack) {
    const models::DwdDeviceSleepData s = models::DwdDeviceSleepData::fromJson(sleepJson());
    EXPECT_FALSE(s.goBedTime);
    EXPECT_FALSE(s.validData);
    EXPECT_FALSE(s.update);
    const Json out = s.toJson();
    EXPECT_EQ(keysOf(out),
              (QStringList{"deviceId", "recordTime", "arraySleepQuality", "sleepUnitLength",
                           "goBedTime", "fallAsleepTime", "wakeUpTime", "deepSleepPartCnt",
                           "sleepEfficiency", "sleepLatency", "sleepScore", "sleepScoreOrign",
                           "snoreFreq", "validData", "update"}));
    EXPECT_TRUE(out["goBedTime"].is_null());
    EXPECT_TRUE(out["snoreFreq"].is_null());
    EXPECT_EQ(models::DwdDeviceSleepData::fromJson(out), s);
    EXPECT_TRUE(
        s.toString().startsWith("DwdDeviceSleepData{deviceId: 4, recordTime: 1000, "
                                "arraySleepQuality: 1,2,3"));
    EXPECT_TRUE(s.toString().endsWith("update: false}"));
}

TEST(DwdSleepRecord, TruncatesIntegersAndKeepsFractionsOfDoubles) {
    Json j = sleepJson();
    j["sleepScore"] = 12.9;
    j["sleepLatency"] = -3.7;
    j["validData"] = 0.75;
    j["update"] = nullptr;
    const models::DwdDeviceSleepData s = models::DwdDeviceSleepData::fromJson(j);
    EXPECT_EQ(s.sleepScore, 12);
    EXPECT_EQ(s.sleepLatency, -3);
    EXPECT_EQ(s.validData, 0.75);
    EXPECT_FALSE(s.update);
}

TEST(DwdSleepRecord, PerMinuteCodesAndTimedPoints) {
    struct Case {
        const char* text;
        QList<qint64> codes;
        QList<models::DwdDeviceSleepDataItem> points;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"2", {2}, {{1000, 2}}},
        // Codes of 5 and more are dropped and do not move the clock on.
        {"1,5,7,2,0", {1, 5, 7, 2, 0}, {{1000, 1}, {61000, 2}, {121000, 0}}},
        {"6,6", {6, 6}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        models::DwdDeviceSleepData s = models::DwdDeviceSleepData::fromJson(sleepJson());
        s.arraySleepQuality = QString::fromUtf8(c.text);
        EXPECT_EQ(s.perMinutesQuality(), c.codes);
        EXPECT_EQ(s.perMinutesQualityWithTime(), c.points);
    }
    for (const char* bad : {"1,,2", "1,x", "1,2,"}) {
        SCOPED_TRACE(bad);
        models::DwdDeviceSleepData s;
        s.arraySleepQuality = QString::fromUtf8(bad);
        EXPECT_THROW(s.perMinutesQuality(), framework::FormatError);
        EXPECT_THROW(s.perMinutesQualityWithTime(), framework::FormatError);
    }
    // The shared parser keeps each piece's position, so a bad piece leaves a hole, not a shift.
    using Codes = QList<std::optional<qint64>>;
    EXPECT_EQ(models::parseSleepStages(u"1,2,x,4"), (Codes{1, 2, std::nullopt, 4}));
    EXPECT_EQ(models::parseSleepStages(u"1,,2"), (Codes{1, std::nullopt, 2}));
    EXPECT_EQ(models::parseSleepStages(u"4a,5"), (Codes{std::nullopt, 5}));
    EXPECT_EQ(models::parseSleepStages(u""), Codes{});
    EXPECT_EQ(models::DwdDeviceSleepDataItem({5, 3}).toJson(),
              models_test::j(R"({"recordTime":5,"sleepQuality":3})"));
}

TEST(DwdBloodPressureRecord, ReadsTheServerSpellingAndWritesTheDeviceOne) {
    const Json server = models_test::j(
        R"({"deviceId":1,"recordTime":2,"systolicBp":121,"diastolicBp":79,"bpm":60,"flag":0})");
    const auto fromServer = models::DwdDeviceBloodPressureData::fromJson(server);
    EXPECT_EQ(fromServer.systolicBP, 121);
    EXPECT_EQ(fromServer.diastolicBP, 79);
    EXPECT_EQ(models::DwdDeviceBloodPressureData::fromServerJson(server), fromServer);

    const Json out = fromServer.toJson();
    EXPECT_EQ(keysOf(out), (QStringList{"deviceId", "recordTime", "systolicBP", "diastolicBP",
                                        "bpm", "flag", "update"}));
    EXPECT_EQ(models::DwdDeviceBloodPressureData::fromJson(out), fromServer);
    EXPECT_THROW(models::DwdDeviceBloodPressureData::fromServerJson(out), JsonTypeError);

    // With only one of the server keys the device spelling is required.
    Json half = server;
    half.erase("diastolicBp");
    EXPECT_THROW(models::DwdDeviceBloodPressureData::fromJson(half), JsonTypeError);
    half["diastolicBP"] = 80;
    half["systolicBP"] = 120;
    const auto mixed = models::DwdDeviceBloodPressureData::fromJson(half);
    EXPECT_EQ(mixed.systolicBP, 120);
    EXPECT_EQ(mixed.diastolicBP, 80);
    EXPECT_TRUE(fromServer.toString().contains("update: false"));
}

TEST(DwdMeasurementRecords, OptionalReadingsDefaultAndRequiredOnesRefuse) {
    const auto t = models::DwdDeviceTemperatureData::fromJson(
        models_test::j(R"({"deviceId":1,"recordTime":2,"temperature":36.6})"));
    EXPECT_EQ(t.temperature, 36.6);
    EXPECT_EQ(t.bodyTemperature, 0.0);
    EXPECT_EQ(t.ambientTemperature, 0.0);
    EXPECT_EQ(models::DwdDeviceTemperatureData::fromJson(t.toJson()), t);
    EXPECT_TRUE(t.toString().endsWith("update: false}"));

    struct Case {
        const char* name;
        const char* json;
        std::function<void(const Json&)> read;
    };
    const Case cases[] = {
        {"spo2", R"({"deviceId":1,"recordTime":2,"bloodOxygen":98})",
         [](const Json& j) { models::DwdDeviceSpo2Data::fromJson(j); }},
        {"static heart", R"({"deviceId":1,"recordTime":2,"onceHeartValue":70})",
         [](const Json& j) { models::DwdDeviceStaticHeartData::fromJson(j); }},
        {"hrv",
         R"({"deviceId":1,"recordTime":2,"hrv":40,"vascularAging":3,"stress":20,
             "highBloodPressure":120,"lowBloodPressure":80,"heartRate":66})",
         [](const Json& j) { models::DwdDeviceHrvData::fromJson(j); }},
        {"temperature", R"({"deviceId":1,"recordTime":2,"temperature":36.6})",
         [](const Json& j) { models::DwdDeviceTemperatureData::fromJson(j); }},
        {"total steps",
         R"({"deviceId":1,"recordTime":2,"totalStep":900,"calories":31.5,"distance":0.7,
             "goal":8000,"exerciseTime":12})",
         [](const Json& j) { models::DwdDeviceTotalStepData::fromJson(j); }},
        {"detail steps",
         R"({"deviceId":1,"recordTime":2,"totalStep":900,"calories":31.5,"distance":0.7,
             "arraySteps":"1,2"})",
         [](const Json& j) { models::DwdDeviceDetailStepData::fromJson(j); }},
        {"sleep", R"({"deviceId":4,"recordTime":1000,"arraySleepQuality":"1","sleepUnitLength":1})",
         [](const Json& j) { models::DwdDeviceSleepData::fromJson(j); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json full = models_test::j(c.json);
        EXPECT_NO_THROW(c.read(full));
        Json withUpdate = full;
        withUpdate["update"] = true;
        EXPECT_NO_THROW(c.read(withUpdate));
        for (auto it = full.begin(); it != full.end(); ++it) {
            SCOPED_TRACE(it.key());
            Json missing = full;
            missing.erase(it.key());
            EXPECT_THROW(c.read(missing), JsonTypeError);
            Json nulled = full;
            nulled[it.key()] = nullptr;
            EXPECT_THROW(c.read(nulled), JsonTypeError);
        }
    }
}

TEST(DwdMeasurementRecords, UploadTextKeepsRealsAsRealsAndRefusesWrongKinds) {
    // Integral JSON numbers read into reals; the writer sends them back as reals.
    const auto total = models::DwdDeviceTotalStepData::fromJson(models_test::j(
        R"({"deviceId":1,"recordTime":2,"totalStep":900.7,"calories":0,"distance":7,
            "goal":8000,"exerciseTime":12})"));
    EXPECT_EQ(total.totalStep, 900);
    EXPECT_EQ(framework::json::dump(Json::array({total.toJson()})),
              R"([{"deviceId":1,"recordTime":2,"totalStep":900,"calories":0.0,"distance":7.0,)"
              R"("goal":8000,"exerciseTime":12,"update":false}])");
    models::DwdDeviceTemperatureData t;
    t.temperature = 36.5;
    EXPECT_EQ(framework::json::dump(t.toJson()),
              R"({"deviceId":0,"recordTime":0,"temperature":36.5,"bodyTemperature":0.0,)"
              R"("ambientTemperature":0.0,"update":false})");

    struct Case {
        const char* name;
        const char* json;
        std::function<void(const Json&)> read;
    };
    const Case cases[] = {
        {"text for a number", R"({"deviceId":1,"recordTime":2,"bloodOxygen":"98"})",
         [](const Json& j) { models::DwdDeviceSpo2Data::fromJson(j); }},
        {"number for a text",
         R"({"deviceId":1,"recordTime":2,"arraySleepQuality":5,"sleepUnitLength":1})",
         [](const Json& j) { models::DwdDeviceSleepData::fromJson(j); }},
        {"list for an optional",
         R"({"deviceId":1,"recordTime":2,"arraySleepQuality":"","sleepUnitLength":1,
             "goBedTime":[1]})",
         [](const Json& j) { models::DwdDeviceSleepData::fromJson(j); }},
        {"not an object", R"([1,2])",
         [](const Json& j) { models::DwdDeviceStaticHeartData::fromJson(j); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.read(models_test::j(c.json)), JsonTypeError);
    }
}

TEST(DwdWriteOnlyRecords, WriteEveryFieldAndLeaveUpdateOutOfTheText) {
    models::DwdDeviceDynamicHeartData heart;
    heart.deviceId = 3;
    heart.recordTime = 9;
    heart.arrayDynamicHR = "70,71";
    EXPECT_EQ(heart.toJson(), models_test::j(R"({"deviceId":3,"recordTime":9,
        "arrayDynamicHR":"70,71","update":false})"));
    EXPECT_EQ(heart.toString(),
              "DwdDeviceDynamicHeartData{deviceId: 3, recordTime: 9, "
              "arrayDynamicHR: 70,71}");

    models::DwdDeviceRealtimeActivityData live;
    live.heartRate = 80;
    live.calories = 1.5;
    live.update = true;
    const Json out = live.toJson();
    EXPECT_EQ(keysOf(out), (QStringList{"deviceId", "recordTime", "heartRate", "step", "calories",
                                        "distance", "exerciseMinutes", "exerciseTime",
                                        "temperatureData", "bloodOxygen", "update"}));
    EXPECT_EQ(out["update"], true);
    EXPECT_FALSE(live.toString().contains("update"));
    EXPECT_TRUE(live.toString().contains("heartRate: 80"));
}

// The body the uploads sent before: the records' toJson list, dumped.
template <class Record>
QByteArray dumpedList(const QList<Record>& records) {
    Json list = Json::array();
    for (const Record& r : records) list.push_back(r.toJson());
    return framework::json::dumpUtf8(list);
}

TEST(DwdUploadBodies, AreTheBytesOfTheDumpedRecordList) {
    const double reals[] = {0.0,  -0.0,   36.5,  0.1,    1.0 / 3.0,
                            1e21, 1.5e-7, 1e300, 5e-324, std::numeric_limits<double>::quiet_NaN()};
    const qint64 ints[] = {0, -1, std::numeric_limits<qint64>::min(),
                           std::numeric_limits<qint64>::max()};
    const QString texts[] = {QString(), QStringLiteral("1,2,3"),
                             QStringLiteral("\"\\/\b\f\n\r\t") + QChar(u'\x01') + QChar(u'\x7f'),
                             QStringLiteral("心率 😀"), QString(QChar(0xD800))};
    QList<models::DwdDeviceSpo2Data> spo2;
    QList<models::DwdDeviceStaticHeartData> staticHr;
    QList<models::DwdDeviceHrvData> hrv;
    QList<models::DwdDeviceTemperatureData> temperature;
    QList<models::DwdDeviceDetailStepData> steps;
    QList<models::DwdDeviceSleepData> sleep;
    QList<models::DwdDeviceTotalStepData> totals;
    QList<models::DwdDeviceDynamicHeartData> dynamicHr;
    for (const double real : reals) {
        for (const qint64 n : ints) {
            for (const QString& text : texts) {
                const bool update = n % 2 != 0;
                spo2.append({n, n, n, update});
                staticHr.append({n, n, n, update});
                hrv.append({n, n, n, n, n, n, n, n, update});
                temperature.append({n, n, real, real, real, update});
                steps.append({n, n, n, real, real, text, update});
                models::DwdDeviceSleepData s{n, n, text, n};
                s.sleepScore = n;
                if (n != 0) s.validData = real;
                s.update = update;
                sleep.append(s);
                totals.append({n, n, n, real, real, n, n, update});
                dynamicHr.append({n, n, text, update});
            }
        }
    }
    using models::DeviceApi;
    EXPECT_EQ(DeviceApi::encodeRecords(spo2), dumpedList(spo2));
    EXPECT_EQ(DeviceApi::encodeRecords(staticHr), dumpedList(staticHr));
    EXPECT_EQ(DeviceApi::encodeRecords(hrv), dumpedList(hrv));
    EXPECT_EQ(DeviceApi::encodeRecords(temperature), dumpedList(temperature));
    EXPECT_EQ(DeviceApi::encodeRecords(steps), dumpedList(steps));
    EXPECT_EQ(DeviceApi::encodeRecords(sleep), dumpedList(sleep));
    EXPECT_EQ(DeviceApi::encodeRecords(totals), dumpedList(totals));
    EXPECT_EQ(DeviceApi::encodeRecords(dynamicHr), dumpedList(dynamicHr));
    EXPECT_EQ(DeviceApi::encodeRecords(QList<models::DwdDeviceSpo2Data>{}), "[]");
}

}  // namespace
