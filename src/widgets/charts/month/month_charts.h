#pragma once

#include "widgets/charts/core/record_chart_card.h"
#include "widgets/charts/month/month_chart_data.h"

namespace widgets {

class BarChartView;

// The six cards of a run of days, one bar per day (per night for sleep). Each prepares its
// chart again on every setData, so callers update only on a real change. The header shows the
// touched day as "MM/dd", "--" when nothing is touched or on release; each bar is labelled with
// its "MM-dd " turned by 45 radians. Labels and grid show only while the list has records.
// UI thread.
class MonthBarChartCard : public HealthChartCard {
public:
    BarChartView* chart() const { return _chart; }
    const MonthBarSeries& series() const { return _series; }
    // How often this card has prepared its chart: an idle screen should prepare none.
    int preparations() const { return _preparations; }

protected:
    enum class Kind { Sleep, HeartRate, Hrv, Stress, Spo2, Step };
    MonthBarChartCard(Kind kind, QWidget* parent);
    void showSeries(MonthBarSeries series, bool hasRecords);

    MonthBarSeries _series;

private:
    Kind _kind;
    BarChartView* _chart;
    int _preparations = 0;
};

template <typename T>
class MonthRecordChart : public MonthBarChartCard {
public:
    using Records = std::shared_ptr<const QList<T>>;
    const QList<T>& records() const {
        static const QList<T> none;
        return _list ? *_list : none;
    }

protected:
    using MonthBarChartCard::MonthBarChartCard;
    template <typename Build>
    void prepare(Records list, qint64 start, qint64 end, Build build) {
        _list = std::move(list);
        const auto [from, to] = monthChartRange(start, end);
        showSeries(build(records(), from, to), !records().isEmpty());
    }

private:
    Records _list;
};

// Stage key "深睡", "浅睡", "快速眼动", "清醒" above the header; the tooltip is the night's minutes
// of all four stages as "7时35分".
class DwdDeviceSleepMonthBarChart : public MonthRecordChart<models::DwdDeviceSleepData> {
public:
    explicit DwdDeviceSleepMonthBarChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                                         QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
};

// Lowest to highest heart rate; tooltip "58-112".
class DwdDeviceHrMonthBarChart : public MonthRecordChart<models::DwdDeviceStaticHeartData> {
public:
    explicit DwdDeviceHrMonthBarChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                                      QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
};

// Mean HRV graded "偏低" to "优秀"; tooltip "43ms".
class DwdDeviceHrvMonthBarChart : public MonthRecordChart<models::DwdDeviceHrvData> {
public:
    explicit DwdDeviceHrvMonthBarChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                                       QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
};

// Mean stress banded "平静" to "焦虑".
class DwdDeviceHrvStressMonthBarChart : public MonthRecordChart<models::DwdDeviceHrvData> {
public:
    explicit DwdDeviceHrvStressMonthBarChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                                             QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
};

// Lowest to highest SpO2; tooltip "95-99".
class DwdDeviceSpo2MonthBarChart : public MonthRecordChart<models::DwdDeviceSpo2Data> {
public:
    explicit DwdDeviceSpo2MonthBarChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                                        QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
};

// The day's steps.
class DwdDeviceDetailStepMonthBarChart : public MonthRecordChart<models::DwdDeviceDetailStepData> {
public:
    explicit DwdDeviceDetailStepMonthBarChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                                              QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
};

}  // namespace widgets
