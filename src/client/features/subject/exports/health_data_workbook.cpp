#include "client/features/subject/exports/health_data_workbook.h"

#include <QFile>
#include <QMap>

#include "framework/platform/workbook/workbook_stream_writer.h"
#include "framework/utils/date_utils.h"
#include "models/devices/device_merge_data.h"

namespace client {

namespace {

constexpr qint64 kMinuteMs = 60000;

// The minute a time falls in. Local zones differ from UTC by whole minutes, so dropping the
// seconds in UTC drops them in local time too.
qint64 minuteKey(qint64 ms) { return ms - ((ms % kMinuteMs) + kMinuteMs) % kMinuteMs; }

using MinuteRows = QMap<qint64, models::DeviceMergeExportData>;

models::DeviceMergeExportData& rowAt(MinuteRows& rows, qint64 minute) {
    auto it = rows.find(minute);
    if (it == rows.end()) it = rows.insert(minute, models::DeviceMergeExportData(minute));
    return *it;
}

template <typename T, typename Fill>
void fillRows(MinuteRows& rows, const std::optional<QList<T>>& list, Fill fill) {
    if (!list) return;
    for (const T& record : *list) fill(rowAt(rows, minuteKey(record.recordTime)), record);
}

QString sleepTime(const std::optional<qint64>& ms) {
    return ms ? framework::formatTime(*ms, QString()) : QString();
}

void fillSleep(MinuteRows& rows, const std::optional<QList<models::DwdDeviceSleepData>>& list) {
    if (!list) return;
    for (const auto& record : *list) {
        if (record.arraySleepQuality.isEmpty()) continue;
        const qint64 first = minuteKey(record.recordTime);
        const auto codes = models::parseSleepStages(record.arraySleepQuality);
        for (qsizetype i = 0; i < codes.size(); ++i) {
            if (!codes[i]) continue;
            auto& row = rowAt(rows, first + i * kMinuteMs);
            row.sleepStage = exportSleepStageName(*codes[i]);
            if (i != 0) continue;
            row.goBedTime = sleepTime(record.goBedTime);
            row.fallAsleepTime = sleepTime(record.fallAsleepTime);
            row.wakeUpTime = sleepTime(record.wakeUpTime);
            row.deepSleepPartCnt = record.deepSleepPartCnt.value_or(0);
            row.sleepEfficiency = record.sleepEfficiency.value_or(0);
            row.sleepLatency = record.sleepLatency.value_or(0);
            row.sleepScore = record.sleepScore.value_or(0);
            row.sleepScoreOrign = record.sleepScoreOrign.value_or(0);
            row.snoreFreq = record.snoreFreq.value_or(0);
            row.validData = record.validData.value_or(0);
        }
    }
}

framework::WorkbookCell whole(qint64 v) {
    return v == 0 ? framework::WorkbookCell() : framework::WorkbookCell(v);
}
framework::WorkbookCell real(double v) {
    return v == 0 ? framework::WorkbookCell() : framework::WorkbookCell(v);
}

framework::WorkbookRow healthHeaders() {
    framework::WorkbookRow row;
    for (const char* h : {"记录时间",
                          "编号",
                          "昵称",
                          "设备名称",
                          "设备备注",
                          "设备MAC",
                          "心率",
                          "HRV",
                          "压力",
                          "血氧",
                          "步数(步)",
                          "卡路里(大卡)",
                          "距离(公里)",
                          "步时(分钟)",
                          "舒张压",
                          "收缩压(高压)",
                          "脉搏",
                          "测量异常标记",
                          "皮温",
                          "温度2",
                          "温度3",
                          "睡眠",
                          "上床时间",
                          "入睡时间",
                          "出睡时间",
                          "深睡得分",
                          "睡眠效率",
                          "睡眠潜伏期(单位：毫秒)",
                          "睡眠得分1",
                          "睡眠得分2",
                          "打鼾频率（每小时多少次； 0~1000）",
                          "睡眠数据有效性"}) {
        row.append(QString::fromUtf8(h));
    }
    return row;
}

}  // namespace

QString exportSleepStageName(qint64 code) {
    switch (code) {
        case 1:
            return QStringLiteral("深睡");
        case 2:
            return QStringLiteral("浅睡");
        case 3:
            return QStringLiteral("快速眼动");
        default:
            return QStringLiteral("清醒");
    }
}

QByteArray buildHealthDataWorkbook(const models::DeviceMergeDetailData& detail,
                                   const HealthWorkbookOptions& options) {
    MinuteRows rows;
    fillRows(rows, detail.heartRateList,
             [](auto& row, const auto& r) { row.heartRate = r.onceHeartValue; });
    fillRows(rows, detail.hrvList, [](auto& row, const auto& r) {
        row.hrv = r.hrv;
        row.stress = r.stress;
    });
    fillRows(rows, detail.spo2List,
             [](auto& row, const auto& r) { row.bloodOxygen = r.bloodOxygen; });
    fillRows(rows, detail.bpList, [](auto& row, const auto& r) {
        row.systolicBP = r.systolicBP;
        row.diastolicBP = r.diastolicBP;
        row.bpm = r.bpm;
        row.flag = r.flag;
    });
    fillRows(rows, detail.stepDetailList, [](auto& row, const auto& r) {
        row.totalStep = r.totalStep;
        row.calories = r.calories;
        row.distance = r.distance;
        row.stepMinutes = r.arraySteps.isEmpty() ? 0 : r.arraySteps.count(u',') + 1;
    });
    fillRows(rows, detail.temperatureList, [](auto& row, const auto& r) {
        row.temperature = r.temperature;
        row.bodyTemperature = r.bodyTemperature;
        row.ambientTemperature = r.ambientTemperature;
    });
    fillSleep(rows, detail.sleepList);

    framework::WorkbookStreamWriter writer;
    writer.addSheet(QStringLiteral("健康数据"));
    writer.appendRow(healthHeaders());
    for (const auto& r : std::as_const(rows)) {
        writer.appendRow({framework::formatTime(r.recordTime),
                          options.subjectNum,
                          options.subjectName,
                          options.deviceName,
                          QString(),
                          QString(),
                          whole(r.heartRate),
                          whole(r.hrv),
                          whole(r.stress),
                          whole(r.bloodOxygen),
                          whole(r.totalStep),
                          real(r.calories),
                          real(r.distance),
                          whole(r.stepMinutes),
                          whole(r.diastolicBP),
                          whole(r.systolicBP),
                          whole(r.bpm),
                          whole(r.flag),
                          real(r.temperature),
                          real(r.bodyTemperature),
                          real(r.ambientTemperature),
                          r.sleepStage,
                          r.goBedTime,
                          r.fallAsleepTime,
                          r.wakeUpTime,
                          whole(r.deepSleepPartCnt),
                          whole(r.sleepEfficiency),
                          whole(r.sleepLatency),
                          whole(r.sleepScore),
                          whole(r.sleepScoreOrign),
                          whole(r.snoreFreq),
                          real(r.validData)});
    }
    QFile file(writer.finish());
    if (!file.open(QIODevice::ReadOnly)) {
        throw framework::WorkbookError("cannot read the written workbook: " +
                                       file.errorString().toStdString());
    }
    return file.readAll();
}

}  // namespace client
