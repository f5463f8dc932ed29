#pragma once

#include "widgets/charts/day/day_charts.h"
#include "widgets/device/panel/panel_figures.h"
#include "widgets/device/panel/stat_panel.h"

namespace widgets {

// The five panels of one day of readings (300 high), each over its day chart. `title` only
// names the metric in the empty-list hint.

struct NoFigures {};

class StatDayBloodOxygen
    : public RecordStatPanel<models::DwdDeviceSpo2Data, DwdDeviceSpo2DayBarChart, RangeFigures> {
public:
    StatDayBloodOxygen(const QString& title, Records list, qint64 start, qint64 end,
                       QWidget* parent = nullptr);
};

class StatDayHeartRate : public RecordStatPanel<models::DwdDeviceStaticHeartData,
                                                DwdDeviceHrDayLineChart, RangeFigures> {
public:
    StatDayHeartRate(const QString& title, Records list, qint64 start, qint64 end,
                     QWidget* parent = nullptr);
};

// The stress of each HRV reading.
class StatDayHrv : public RecordStatPanel<models::DwdDeviceHrvData, DwdDeviceHrvStressDayBarChart,
                                          RangeFigures> {
public:
    StatDayHrv(const QString& title, Records list, qint64 start, qint64 end,
               QWidget* parent = nullptr);
};

// No figure row.
class StatDaySleep
    : public RecordStatPanel<models::DwdDeviceSleepData, DwdDeviceSleepDayBarChart, NoFigures> {
public:
    StatDaySleep(const QString& title, Records list, qint64 start, qint64 end,
                 QWidget* parent = nullptr);
};

// Average and total at the two ends, an empty column between.
class StatDayStepDetail : public RecordStatPanel<models::DwdDeviceDetailStepData,
                                                 DwdDeviceDetailStepDayBarChart, StepFigures> {
public:
    StatDayStepDetail(const QString& title, Records list, qint64 start, qint64 end,
                      QWidget* parent = nullptr);
};

QStringList rangeFigureTexts(const RangeFigures& f);
QStringList stepFigureTexts(const StepFigures& f);
// The hint of an empty panel.
QString statPanelHint(const QString& title, bool spaced = true);

}  // namespace widgets
