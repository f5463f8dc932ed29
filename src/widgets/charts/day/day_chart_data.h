#pragma once

#include <QList>
#include <QPointF>
#include <utility>

#include "models/devices/dwd_device_records.h"
#include "widgets/charts/core/chart_data.h"

namespace widgets {

// The data of the day charts, each a pure function of the records and the period (epoch
// milliseconds, local days and hours). The records are read in newest-first order, as callers
// of the charts expect their lists sorted; the caller's list itself is never changed.

struct DayBarSeries {
    QList<BarChartGroupData> barGroups;
    double minY = 0;
    double maxY = 0;
};

struct SleepDaySeries {
    QList<BarChartGroupData> barGroups;  // one per minute, x = minutes since the epoch
    int deepCount = 0;
    int lightCount = 0;
    int remCount = 0;
    int awakeCount = 0;
    int sleepCount = 0;  // deep + light + REM: awake minutes are not sleep
};

struct HeartDaySeries {
    QList<QPointF> spots;  // x = position in dayRecords
    QList<models::DwdDeviceStaticHeartData> dayRecords;
    double minY = 30;
    double maxY = 0;
};

// The period a day chart shows: the given one when both ends are set, else today (the sleep
// chart: 18:00 yesterday to 18:00 today).
std::pair<qint64, qint64> dayChartRange(qint64 start, qint64 end, bool sleep = false);

// 24 hourly groups (x = hour) of the steps' sum, in cyan; the range spans all 24 values.
DayBarSeries buildStepDaySeries(const QList<models::DwdDeviceDetailStepData>& records, qint64 start,
                                qint64 end);
// 24 hourly groups of the truncated mean stress, banded calm to anxious (75 is anxious).
DayBarSeries buildStressDaySeries(const QList<models::DwdDeviceHrvData>& records, qint64 start,
                                  qint64 end);
// 24 hourly groups of the truncated mean SpO2 in cyan at 80 %; the range (from 90 to 100) grows
// only with hours that have readings.
DayBarSeries buildSpo2DaySeries(const QList<models::DwdDeviceSpo2Data>& records, qint64 start,
                                qint64 end);
// One group per minute from the first record (start ≤ time < end) to the end of the last one's
// stages; a stored stage floats over its band (sleepStageBand) in its stage colour, other
// minutes get an empty bar. A record whose stage list does not parse is left out.
SleepDaySeries buildSleepDaySeries(const QList<models::DwdDeviceSleepData>& records, qint64 start,
                                   qint64 end);
// One spot per measurement of the period in time order.
HeartDaySeries buildHeartDaySeries(const QList<models::DwdDeviceStaticHeartData>& records,
                                   qint64 start, qint64 end);

// The height band of a stage code: 1 lowest, then 2, 3, 5; any other code above them all.
std::pair<double, double> sleepStageBand(qint64 code);

}  // namespace widgets
