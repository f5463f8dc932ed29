#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/devices/dwd_device_records.h"
#include "models/devices/stat_records.h"

namespace widgets {

// The figures of the statistics panels, pure functions of the records. Averages are rounded to
// the nearest whole number, halves away from zero; the lowest is searched from 10000 and the
// highest from 0; an empty list gives "--" everywhere.

struct RangeFigures {
    QString average = QStringLiteral("--");
    QString lowest = QStringLiteral("--");
    QString highest = QStringLiteral("--");
    bool operator==(const RangeFigures&) const = default;
};

struct StepFigures {
    QString average = QStringLiteral("--");
    QString total = QStringLiteral("--");
    bool operator==(const StepFigures&) const = default;
};

struct SleepFigures {
    QString deep = QStringLiteral("--");
    QString light = QStringLiteral("--");
    QString rem = QStringLiteral("--");
    QString awake = QStringLiteral("--");
    bool operator==(const SleepFigures&) const = default;
};

// One value per reading: bloodOxygen, onceHeartValue, stress.
RangeFigures spo2DayFigures(const QList<models::DwdDeviceSpo2Data>& records);
RangeFigures heartDayFigures(const QList<models::DwdDeviceStaticHeartData>& records);
RangeFigures stressDayFigures(const QList<models::DwdDeviceHrvData>& records);
// Average per record and the total of totalStep.
StepFigures stepDayFigures(const QList<models::DwdDeviceDetailStepData>& records);

// Daily ranges: the average of the daily midpoints, the lowest minimum, the highest maximum.
RangeFigures bloodOxygenFigures(const QList<models::StatBloodOxygen>& records);
RangeFigures heartFigures(const QList<models::StatHeart>& records);
// The mean daily stress, the lowest minStress and the highest maxStress.
RangeFigures stressFigures(const QList<models::StatStress>& records);
StepFigures stepFigures(const QList<models::StatStepDetail>& records);
// Each stage's total over the span's UTC+8 days (days without a record count as zero), as
// "7时30分"; none for records over a span of no day (the figures shown stay as they were).
std::optional<SleepFigures> sleepFigures(const QList<models::StatSleep>& records, qint64 start,
                                         qint64 end);

}  // namespace widgets
