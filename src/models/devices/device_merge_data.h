#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/page_result.h"
#include "models/devices/dwd_device_records.h"
#include "models/devices/stat_records.h"

namespace models {

// A subject's recent wearable records and their 7- and 14-day statistics, one page each; read
// only. A missing or null page stays absent; a page that does not decode throws JsonTypeError.
struct DeviceMergeData {
    template <class T>
    using Page = std::optional<framework::PageResult<T>>;

    Page<DwdDeviceHrvData> hrvPage;
    Page<DwdDeviceStaticHeartData> heartRatePage;
    Page<DwdDeviceSpo2Data> bloodOxygenPage;
    Page<DwdDeviceSleepData> sleepPage;
    Page<DwdDeviceDetailStepData> stepDetailPage;
    Page<StatStress> stat7StressPage;
    Page<StatBloodOxygen> stat7BloodOxygenPage;
    Page<StatSleep> stat7SleepPage;
    Page<StatStepDetail> stat7StepDetailPage;
    Page<StatHeart> stat7HeartPage;
    Page<StatStress> stat14StressPage;
    Page<StatBloodOxygen> stat14BloodOxygenPage;
    Page<StatSleep> stat14SleepPage;
    Page<StatStepDetail> stat14StepDetailPage;
    Page<StatHeart> stat14HeartPage;

    static DeviceMergeData fromJson(const framework::Json& j);
};

// One minute of a subject's device data as the workbook export lays it out; the export fills
// the fields after construction.
struct DeviceMergeExportData {
    explicit DeviceMergeExportData(qint64 recordTime) : recordTime(recordTime) {}

    qint64 recordTime;
    QString deviceName;
    QString deviceRemark;
    QString deviceMac;
    qint64 heartRate = 0;
    qint64 hrv = 0;
    qint64 stress = 0;
    qint64 bloodOxygen = 0;
    qint64 totalStep = 0;
    qint64 stepMinutes = 0;
    double calories = 0.0;
    double distance = 0.0;
    qint64 systolicBP = 0;
    qint64 diastolicBP = 0;
    qint64 bpm = 0;
    qint64 flag = 0;
    double temperature = 0.0;
    double bodyTemperature = 0.0;
    double ambientTemperature = 0.0;
    QString sleepStage;
    QString goBedTime;
    QString fallAsleepTime;
    QString wakeUpTime;
    qint64 deepSleepPartCnt = 0;
    qint64 sleepEfficiency = 0;
    qint64 sleepLatency = 0;
    qint64 sleepScore = 0;
    qint64 sleepScoreOrign = 0;
    qint64 snoreFreq = 0;
    double validData = 0.0;
};

}  // namespace models
