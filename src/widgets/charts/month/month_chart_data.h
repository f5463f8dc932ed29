#pragma once

#include <QList>

#include "models/devices/dwd_device_records.h"
#include "widgets/charts/core/chart_data.h"

namespace widgets {

// The data of the month charts, each a pure function of the records and the period (epoch
// milliseconds). One group per day number of the month from the start's day to the end's day
// (none when the end's day number is the smaller), x = local midnight of the first day of the
// start's month plus (day − 1) days; records of equal day numbers share a group, whatever their
// month. Days without records get a zero bar in deep orange. The caller's list is never changed.

struct MonthBarSeries {
    QList<BarChartGroupData> barGroups;
    double minY = 0;
    double maxY = 0;
};

// Each day from its lowest to its highest reading (readings of 0 left out); the range follows
// the single readings.
MonthBarSeries buildHrMonthSeries(const QList<models::DwdDeviceStaticHeartData>& records,
                                  qint64 start, qint64 end);
MonthBarSeries buildSpo2MonthSeries(const QList<models::DwdDeviceSpo2Data>& records, qint64 start,
                                    qint64 end);
// Each day's sum of steps; the range follows the single records.
MonthBarSeries buildStepMonthSeries(const QList<models::DwdDeviceDetailStepData>& records,
                                    qint64 start, qint64 end);
// Each day's truncated mean, banded (75 still in band 2); the range follows the daily means.
MonthBarSeries buildHrvMonthSeries(const QList<models::DwdDeviceHrvData>& records, qint64 start,
                                   qint64 end);
MonthBarSeries buildStressMonthSeries(const QList<models::DwdDeviceHrvData>& records, qint64 start,
                                      qint64 end);
// One group per night (a record belongs to the day of its time plus 6 hours; start ≤ time <
// end): the minutes of deep, light, REM and awake sleep stacked in that order. A record whose
// stage list does not parse is left out and logged.
MonthBarSeries buildSleepMonthSeries(const QList<models::DwdDeviceSleepData>& records, qint64 start,
                                     qint64 end);

// The period a month chart shows: the given one when both ends are set, else today.
std::pair<qint64, qint64> monthChartRange(qint64 start, qint64 end);

}  // namespace widgets
