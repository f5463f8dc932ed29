#pragma once

#include <QList>

#include "models/devices/stat_records.h"
#include "widgets/charts/core/chart_data.h"

namespace widgets {

// The bars of the multi-day statistics charts, pure functions of the daily records and the
// span. Days are counted in UTC+8 (the users' zone): one group per day of the span, x = the
// day's index from the start, from the newest record of that day; a day without a record gets a
// rod from 0 to 0. Rods are 10 wide.

// From the day's lowest to its highest SpO2, coloured by band of the lowest (below 25 orange,
// 25–50 yellow, 51–74 green accent, 75 and above cyan).
QList<BarChartGroupData> buildStatBloodOxygenGroups(const QList<models::StatBloodOxygen>& records,
                                                    qint64 start, qint64 end);
// From the day's lowest to its highest heart rate, in red.
QList<BarChartGroupData> buildStatHeartGroups(const QList<models::StatHeart>& records, qint64 start,
                                              qint64 end);
// The day's stress from 0, banded as SpO2.
QList<BarChartGroupData> buildStatStressGroups(const QList<models::StatStress>& records,
                                               qint64 start, qint64 end);
// The day's steps, banded as SpO2.
QList<BarChartGroupData> buildStatStepGroups(const QList<models::StatStepDetail>& records,
                                             qint64 start, qint64 end);
// The night's deep, light, REM and awake minutes stacked from 0.
QList<BarChartGroupData> buildStatSleepGroups(const QList<models::StatSleep>& records, qint64 start,
                                              qint64 end);

// The band colours of the daily statistics, low to high.
QList<QColor> statBandColors();

}  // namespace widgets
