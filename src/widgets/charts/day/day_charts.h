#pragma once

#include "widgets/charts/core/record_chart_card.h"
#include "widgets/charts/day/day_chart_data.h"

namespace widgets {

class BarChartView;
class LineChartView;

// The five cards of one day of wearable records. Each prepares its chart when built and again
// only when setData brings another list object or another period (0 for either end: today; the
// sleep chart 18:00 yesterday to 18:00 today). The header shows the touched hour ("07:00"), minute
// or measurement time, "--" when nothing is touched or on release. Value labels, grid and the
// guide line at the top value show only while the list has records. UI thread.

class DwdDeviceDetailStepDayBarChart
    : public RecordChartCard<models::DwdDeviceDetailStepData, DayBarSeries> {
public:
    explicit DwdDeviceDetailStepDayBarChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                                            QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
    BarChartView* chart() const { return _chart; }

private:
    BarChartView* _chart;
};

// Hourly mean stress with the legend "平静:" "<25", "舒缓:" "25-50", "紧张:" "51-75", "焦虑:"
// ">75".
class DwdDeviceHrvStressDayBarChart
    : public RecordChartCard<models::DwdDeviceHrvData, DayBarSeries> {
public:
    explicit DwdDeviceHrvStressDayBarChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                                           QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
    BarChartView* chart() const { return _chart; }

private:
    BarChartView* _chart;
};

class DwdDeviceSpo2DayBarChart : public RecordChartCard<models::DwdDeviceSpo2Data, DayBarSeries> {
public:
    explicit DwdDeviceSpo2DayBarChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                                      QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
    BarChartView* chart() const { return _chart; }

private:
    BarChartView* _chart;
};

// Minute bars of the night's stages and, below, a row per stage with minutes: awake first, then
// REM, light and deep sleep, each only when it has minutes; the stage bars share the width of
// half the window (at most 350) by their minutes.
class DwdDeviceSleepDayBarChart
    : public RecordChartCard<models::DwdDeviceSleepData, SleepDaySeries> {
public:
    explicit DwdDeviceSleepDayBarChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                                       QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
    BarChartView* chart() const { return _chart; }
    QWidget* summary() const { return _summary; }
    // "01时35分" for 95 minutes.
    static QString buildTime(int minutes);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildSummary();

    BarChartView* _chart;
    QWidget* _summary;
    int _summaryWidth = -1;
};

// Every measurement of the day as one curved line, x its position in time order.
class DwdDeviceHrDayLineChart
    : public RecordChartCard<models::DwdDeviceStaticHeartData, HeartDaySeries> {
public:
    explicit DwdDeviceHrDayLineChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                                     QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
    LineChartView* chart() const { return _chart; }

private:
    LineChartView* _chart;
};

}  // namespace widgets
