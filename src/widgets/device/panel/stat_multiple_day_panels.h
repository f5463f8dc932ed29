#pragma once

#include "widgets/device/panel/panel_figures.h"
#include "widgets/device/panel/stat_bar_charts.h"
#include "widgets/device/panel/stat_panel.h"

namespace widgets {

// The cards of a span of daily statistics (300 high; the sleep card as high as asked), each
// over its chart of one bar per day. `title` only names the metric in the empty-list hint.

class StatMultipleDayBloodOxygen
    : public RecordStatPanel<models::StatBloodOxygen, StatBloodOxygenChart, RangeFigures> {
public:
    StatMultipleDayBloodOxygen(const QString& title, Records list, qint64 start, qint64 end,
                               QWidget* parent = nullptr);
};

class StatMultipleDayHeartRate
    : public RecordStatPanel<models::StatHeart, StatHeartChart, RangeFigures> {
public:
    StatMultipleDayHeartRate(const QString& title, Records list, qint64 start, qint64 end,
                             QWidget* parent = nullptr);
};

// Stress in spite of its name: the daily stress records under "精神压力".
class StatMultipleDayHrv
    : public RecordStatPanel<models::StatStress, StatStressChart, RangeFigures> {
public:
    StatMultipleDayHrv(const QString& title, Records list, qint64 start, qint64 end,
                       QWidget* parent = nullptr);
};

// Averages per day of the span: "周均深睡", "周均浅睡", "周均眼动", "周均清醒".
class StatMultipleDaySleepWidget
    : public RecordStatPanel<models::StatSleep, StatMultipleDaySleepChart, SleepFigures> {
public:
    StatMultipleDaySleepWidget(const QString& title, double height, Records list, qint64 start,
                               qint64 end, QWidget* parent = nullptr);
};

class StatMultipleDayStepDetail
    : public RecordStatPanel<models::StatStepDetail, StatStepDetailChart, StepFigures> {
public:
    StatMultipleDayStepDetail(const QString& title, Records list, qint64 start, qint64 end,
                              QWidget* parent = nullptr);
};

}  // namespace widgets
