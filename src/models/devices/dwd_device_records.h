#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"

namespace models {

// The wearable measurements as they travel to and from the server. Every writer emits every
// field in order (null for an absent optional); readers take a missing or null "update" as
// false, truncate numbers read as integers and fail with JsonTypeError on a missing required
// key; `fromDom` reads a value of simdjson's tree by the same rules. `toString` is the debug text
// "<Class>{field: value, ...}". `appendJson` of an uploaded record appends toJson's text, written
// straight from the fields.

// One per-minute sleep point; written only.
struct DwdDeviceSleepDataItem {
    qint64 recordTime = 0;
    qint64 sleepQuality = 0;

    framework::Json toJson() const;
    bool operator==(const DwdDeviceSleepDataItem&) const = default;
};

// The stage codes of a sleep record's "1,2,3" text, one per minute: a piece that is no integer
// gives none in its place and keeps the positions of the later pieces; an empty text gives no
// minute. Each chart and export decides what a missing code means for its record.
QList<std::optional<qint64>> parseSleepStages(QStringView text);

struct DwdDeviceSleepData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    QString arraySleepQuality;  // "1,2,3": one stage code per sample
    qint64 sleepUnitLength = 0;
    std::optional<qint64> goBedTime;
    std::optional<qint64> fallAsleepTime;
    std::optional<qint64> wakeUpTime;
    std::optional<qint64> deepSleepPartCnt;
    std::optional<qint64> sleepEfficiency;
    std::optional<qint64> sleepLatency;
    std::optional<qint64> sleepScore;
    std::optional<qint64> sleepScoreOrign;
    std::optional<qint64> snoreFreq;
    std::optional<double> validData;
    bool update = false;

    static DwdDeviceSleepData fromJson(const framework::Json& j);
    static DwdDeviceSleepData fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    void appendJson(QByteArray& out) const;
    QString toString() const;
    // The codes of arraySleepQuality; throws framework::FormatError for a piece that is no integer.
    QList<qint64> perMinutesQuality() const;
    // One point a minute from recordTime for every code below 5 (codes of 5 and more are dropped
    // and do not advance the clock).
    QList<DwdDeviceSleepDataItem> perMinutesQualityWithTime() const;
    bool operator==(const DwdDeviceSleepData&) const = default;
};

struct DwdDeviceSpo2Data {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 bloodOxygen = 0;
    bool update = false;

    static DwdDeviceSpo2Data fromJson(const framework::Json& j);
    static DwdDeviceSpo2Data fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    void appendJson(QByteArray& out) const;
    QString toString() const;
    bool operator==(const DwdDeviceSpo2Data&) const = default;
};

struct DwdDeviceStaticHeartData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 onceHeartValue = 0;
    bool update = false;

    static DwdDeviceStaticHeartData fromJson(const framework::Json& j);
    static DwdDeviceStaticHeartData fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    void appendJson(QByteArray& out) const;
    QString toString() const;
    bool operator==(const DwdDeviceStaticHeartData&) const = default;
};

// A heart-rate series; written only.
struct DwdDeviceDynamicHeartData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    QString arrayDynamicHR;
    bool update = false;

    framework::Json toJson() const;
    void appendJson(QByteArray& out) const;
    QString toString() const;
    bool operator==(const DwdDeviceDynamicHeartData&) const = default;
};

struct DwdDeviceHrvData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 hrv = 0;
    qint64 vascularAging = 0;
    qint64 stress = 0;
    qint64 highBloodPressure = 0;
    qint64 lowBloodPressure = 0;
    qint64 heartRate = 0;
    bool update = false;

    static DwdDeviceHrvData fromJson(const framework::Json& j);
    static DwdDeviceHrvData fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    void appendJson(QByteArray& out) const;
    QString toString() const;
    bool operator==(const DwdDeviceHrvData&) const = default;
};

struct DwdDeviceTemperatureData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    double temperature = 0;
    double bodyTemperature = 0;
    double ambientTemperature = 0;
    bool update = false;

    static DwdDeviceTemperatureData fromJson(const framework::Json& j);
    static DwdDeviceTemperatureData fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    void appendJson(QByteArray& out) const;
    QString toString() const;
    bool operator==(const DwdDeviceTemperatureData&) const = default;
};

struct DwdDeviceTotalStepData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 totalStep = 0;
    double calories = 0;
    double distance = 0;
    qint64 goal = 0;
    qint64 exerciseTime = 0;
    bool update = false;

    static DwdDeviceTotalStepData fromJson(const framework::Json& j);
    framework::Json toJson() const;
    void appendJson(QByteArray& out) const;
    QString toString() const;
    bool operator==(const DwdDeviceTotalStepData&) const = default;
};

struct DwdDeviceDetailStepData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 totalStep = 0;
    double calories = 0;
    double distance = 0;
    QString arraySteps;
    bool update = false;

    static DwdDeviceDetailStepData fromJson(const framework::Json& j);
    static DwdDeviceDetailStepData fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    void appendJson(QByteArray& out) const;
    QString toString() const;
    bool operator==(const DwdDeviceDetailStepData&) const = default;
};

// Read from "systolicBp"/"diastolicBp" when both are there (the server's form), else from
// "systolicBP"/"diastolicBP"; always written with the latter.
struct DwdDeviceBloodPressureData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 systolicBP = 0;
    qint64 diastolicBP = 0;
    qint64 bpm = 0;
    qint64 flag = 0;
    bool update = false;

    static DwdDeviceBloodPressureData fromJson(const framework::Json& j);
    static DwdDeviceBloodPressureData fromDom(const framework::json::DomValue& v);
    static DwdDeviceBloodPressureData fromServerJson(const framework::Json& j);
    framework::Json toJson() const;
    QString toString() const;
    bool operator==(const DwdDeviceBloodPressureData&) const = default;
};

// The device's live activity figures; written only.
struct DwdDeviceRealtimeActivityData {
    qint64 deviceId = 0;
    qint64 recordTime = 0;
    qint64 heartRate = 0;
    qint64 step = 0;
    double calories = 0;
    double distance = 0;
    qint64 exerciseMinutes = 0;
    qint64 exerciseTime = 0;
    double temperatureData = 0;
    qint64 bloodOxygen = 0;
    bool update = false;

    framework::Json toJson() const;
    QString toString() const;
    bool operator==(const DwdDeviceRealtimeActivityData&) const = default;
};

}  // namespace models

namespace framework {
struct UserData;
}

namespace models {

struct UserMergeTableRow;

// The merged wearable data of a subject over a period; every list is absent when not sent.
struct DeviceMergeDetailData {
    std::optional<QList<DwdDeviceHrvData>> hrvList;
    std::optional<QList<DwdDeviceStaticHeartData>> heartRateList;
    std::optional<QList<DwdDeviceSpo2Data>> spo2List;
    std::optional<QList<DwdDeviceSleepData>> sleepList;
    std::optional<QList<DwdDeviceDetailStepData>> stepDetailList;
    std::optional<QList<DwdDeviceTotalStepData>> totalStepList;
    std::optional<QList<DwdDeviceBloodPressureData>> bpList;
    std::optional<QList<DwdDeviceTemperatureData>> temperatureList;

    static DeviceMergeDetailData fromJson(const framework::Json& j);
    framework::Json toJson() const;
    // Every list but totalStepList absent or empty.
    bool isEmpty() const;
    // The time table of the period, sorted by recordTime: one row per local minute a record (or
    // an extra entry's creation time) falls on, holding the record of each metric (the later of
    // one minute wins; a sleep record also fills one row per minute point), plus empty rows every
    // 300,000 ms from 30,000,000 ms before the earliest to 30,000,000 ms after the latest time
    // met; with none met, from `end` less to `start` plus that margin. A time below 1 is the
    // one minute "/". A sleep record whose stage text holds a piece that is no integer keeps its
    // row but adds no stage points (logged). Pure (callers may run it on a worker). Include
    // models/research/merged_results.h to use it.
    QList<UserMergeTableRow> generateTableData(
        qint64 start, qint64 end,
        const QList<std::shared_ptr<const framework::UserData>>& extra = {}) const;
    bool operator==(const DeviceMergeDetailData&) const = default;
};

}  // namespace models
