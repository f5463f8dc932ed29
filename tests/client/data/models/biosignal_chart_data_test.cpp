// The raw signal charts' down-sampling and the chart each result file gives.
#include "client/data/models/biosignal_chart_data.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <cmath>

#include "client/features/subject/psy_report/psy_raw_signal_chart.h"
#include "client/features/subject/psy_report/psy_report_results.h"
#include "support/print_to.h"
#include "widgets/charts/core/chart_zoom_controller.h"
#include "widgets/charts/core/signal_chart_view.h"

namespace {

using client::decodeChartObj;
using pyruntime::RspAnalysisResp;

RspAnalysisResp resultOf(const QString& signal, qint64 samples, qint64 rate) {
    RspAnalysisResp r;
    r.samplingRate = rate;
    r.start = 1'766'000'000'000'000;
    QList<double> values(samples);
    for (qint64 i = 0; i < samples; ++i) values[i] = double(i % 97);
    r.signal.insert(signal, values);
    r.sensor = QStringLiteral("ECG");
    return r;
}

TEST(BiosignalChartDataTest, TheStepFollowsTheRecordingsLength) {
    const struct {
        qint64 seconds;
        qint64 rate;
        qint64 step;
    } cases[] = {{0, 1000, 1},       {120, 1000, 1},     {121, 1000, 50},    {300, 1000, 50},
                 {301, 1000, 200},   {600, 1000, 200},   {601, 1000, 400},   {1200, 1000, 400},
                 {1201, 1000, 500},  {1800, 1000, 500},  {1801, 1000, 800},  {2400, 1000, 800},
                 {2401, 1000, 1000}, {6000, 1000, 1000}, {6001, 1000, 1500}, {7200, 100, 150},
                 {200, 10, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(client::chartStep(c.seconds, c.rate), c.step) << c.seconds << " s at " << c.rate;
    }
}

TEST(BiosignalChartDataTest, DownSamplingKeepsTheEndsAndEveryStepthSample) {
    const struct {
        qint64 samples;
        qint64 rate;
        qsizetype points;
        qint64 step;
    } cases[] = {{100'000, 1000, 100'000, 1},
                 {200'000, 1000, 4001, 50},  // every 50th and the last
                 {720'000, 100, 4801, 150},
                 {1, 1000, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        const auto points = decodeChartObj(resultOf(QStringLiteral("ECG_Rate"), c.samples, c.rate),
                                           QStringLiteral("ECG_Rate"));
        ASSERT_TRUE(points);
        ASSERT_EQ(points->size(), c.points);
        const qint64 start = 1'766'000'000'000'000;
        EXPECT_EQ(points->first().x(), double(start));
        EXPECT_EQ(points->last().x(), double(start + (c.samples - 1) * (1'000'000 / c.rate)));
        if (points->size() > 2) {
            EXPECT_EQ((*points)[1].x() - points->first().x(),
                      double(c.step * (1'000'000 / c.rate)));
            EXPECT_EQ((*points)[1].y(), double(c.step % 97));
        }
    }
    const auto missing =
        decodeChartObj(resultOf(QStringLiteral("ECG_Rate"), 10, 1000), QStringLiteral("RSP_Rate"));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isEmpty()) << "no such signal: an empty line";
    EXPECT_FALSE(
        decodeChartObj(resultOf(QStringLiteral("ECG_Rate"), 10, 0), QStringLiteral("ECG_Rate")))
        << "rate 0";
    EXPECT_FALSE(
        decodeChartObj(resultOf(QStringLiteral("ECG_Rate"), 2000, 10), QStringLiteral("ECG_Rate")))
        << "10 Hz over 120 s gives no step";
}

TEST(BiosignalChartDataTest, EachDeviceAndKeyGivesItsChart) {
    const struct {
        const char* device;
        const char* key;
        const char* signal;
        const char* averageKey;
        const char* title;
    } cases[] = {{"RespiBAN", "", "RSP_Rate", "RSP_Rate_Mean", "呼吸频率"},
                 {"CardioBAN", "", "ECG_Rate", "ECG_Rate_Mean", "心率"},
                 {"biosignalsplux", "ECG", "ECG_Rate", "ECG_Rate_Mean", "心率"},
                 {"biosignalsplux", "EDA", "EDA_Tonic", "EDA_SCL_MEAN", "皮肤导电水平均值"},
                 {"biosignalsplux", "RESP", "RSP_Rate", "RSP_Rate_Mean", "呼吸频率"},
                 {"biosignalsplux", "TEMP", "TEMP", "TEMP_Mean", "皮温变化"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        RspAnalysisResp r = resultOf(QString::fromUtf8(c.signal), 100, 100);
        r.analysis.insert(QString::fromUtf8(c.averageKey), 12.5);
        const auto chart =
            client::psy_report::chartOf(QString::fromUtf8(c.device), QString::fromUtf8(c.key), r);
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->title, QString::fromUtf8(c.title));
        ASSERT_EQ(chart->series.size(), 1);
        EXPECT_EQ(chart->series[0].size(), 100);
        EXPECT_EQ(chart->legends[0].first, QString::fromUtf8(c.signal));
        EXPECT_EQ(chart->legends[0].second, QColor(Qt::green));
        EXPECT_EQ(chart->average, 12.5);
        EXPECT_EQ(chart->samplingRate, 100);
    }
    RspAnalysisResp r = resultOf(QStringLiteral("ECG_Rate"), 100, 100);
    EXPECT_FALSE(
        client::psy_report::chartOf(QStringLiteral("biosignalsplux"), QStringLiteral("EMG"), r))
        << "another key";
    EXPECT_TRUE(std::isnan(
        client::psy_report::chartOf(QStringLiteral("CardioBAN"), QString(), r)->average));
    r.signal.clear();
    EXPECT_FALSE(client::psy_report::chartOf(QStringLiteral("CardioBAN"), QString(), r))
        << "no signals";
    r = resultOf(QStringLiteral("ECG_Rate"), 10, 0);
    EXPECT_FALSE(client::psy_report::chartOf(QStringLiteral("CardioBAN"), QString(), r))
        << "rate 0";
}

TEST(PsyRawSignalChartTest, TheAverageAndMarksAreLabelledOnTheirSides) {
    client::BiosignalChartData chart;
    chart.series = {{{1e15, 1}, {1e15 + 1e6, 2}}};
    chart.legends = {{QStringLiteral("RSP_Rate"), Qt::green}};
    chart.title = QStringLiteral("呼吸频率");
    chart.samplingRate = 1000;
    QList<models::MarkItemNodeData> marks(2);
    marks[0].text = QStringLiteral("呼吸训练开始");
    marks[0].timestamp = 1'000'000'000'000;
    marks[1].text = QStringLiteral("呼吸训练结束");
    marks[1].timestamp = 1'000'000'000'500;
    widgets::ChartZoomController zoom;
    {
        client::psy_report::PsyRawSignalChart block(chart, marks, &zoom);
        const auto& data = block.plot()->data();
        EXPECT_FALSE(data.average) << "NaN: no average line";
        ASSERT_EQ(data.marks.size(), 2);
        EXPECT_TRUE(data.marks[0].labelRight);
        EXPECT_FALSE(data.marks[1].labelRight);
        EXPECT_EQ(data.marks[0].value, 1e15) << "milliseconds to microseconds";
        EXPECT_EQ(block.height(), 260);
    }
    chart.average = 1.23456;
    client::psy_report::PsyRawSignalChart block(chart, {}, &zoom);
    ASSERT_TRUE(block.plot()->data().average);
    EXPECT_EQ(block.plot()->data().average->label, QStringLiteral("平均值: 1.235"));
    EXPECT_EQ(client::psy_report::PsyRawSignalChart::tooltipText(QPointF(0, 2.5))
                  .section(QStringLiteral("："), 1),
              QStringLiteral("2.500"));
}

}  // namespace
