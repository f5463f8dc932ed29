#include "widgets/device/device_graphic_overview.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QtMath>
#include <cmath>

#include "../charts/chart_probe.h"
#include "widgets/device/device_overview_chart.h"

namespace {

namespace w = widgets;
namespace m = models;

m::UserMergeTableRow row(QString key, std::optional<qint64> spo2, std::optional<qint64> stage,
                         std::optional<double> calories = std::nullopt) {
    m::UserMergeTableRow r;
    r.datetime = std::move(key);
    if (spo2) r.spo2data = m::DwdDeviceSpo2Data{.bloodOxygen = *spo2};
    if (stage) r.sleepQualityData = m::DwdDeviceSleepDataItem{0, *stage};
    if (calories)
        r.detailStepData = m::DwdDeviceDetailStepData{.totalStep = 30, .calories = *calories};
    return r;
}

m::DeviceMergeDetailData detailWith(bool spo2, bool sleep, bool steps) {
    m::DeviceMergeDetailData d;
    if (spo2) d.spo2List = QList<m::DwdDeviceSpo2Data>{{}};
    if (sleep) d.sleepList = QList<m::DwdDeviceSleepData>{{}};
    if (steps) d.stepDetailList = QList<m::DwdDeviceDetailStepData>{{}};
    return d;
}

TEST(DeviceOverviewDataTest, ColumnsHoldNaNWhereARowLacksItsRecord) {
    const QList<m::UserMergeTableRow> rows{row("08:00", 97, std::nullopt, 12.0),
                                           row("08:01", std::nullopt, 1),
                                           row("08:02", 95, std::nullopt)};
    const auto data = w::DeviceOverviewData::build(rows, detailWith(true, true, true));
    ASSERT_EQ(data.charts.size(), 3);  // SpO2, exercise, sleep: no HRV or heart-rate list
    EXPECT_EQ(data.charts[0].title, "血氧");
    EXPECT_EQ(data.charts[1].title, "运动");
    EXPECT_EQ(data.charts[2].title, "睡眠");
    EXPECT_TRUE(std::isnan(data.charts[0].variables[0].values[1]));
    EXPECT_EQ(data.charts[2].variables[1].values[1], 0);  // min = max − 1

    EXPECT_EQ(w::simpleTooltipText(data.charts[0], data.times, 0), "时间: 08:00\n血氧: 97");
    EXPECT_FALSE(w::simpleTooltipText(data.charts[0], data.times, 1));  // no SpO2 that minute
    EXPECT_EQ(w::simpleTooltipText(data.charts[1], data.times, 0),
              "时间: 08:00\n总步数: 30\n卡路里: 12.0\n公里数: 0.0");
    EXPECT_EQ(w::sleepTooltipText(data.charts[2], data.times, 1, {3, 4}), "时间: 08:01 深睡");
    EXPECT_EQ(w::sleepTooltipText(data.charts[2], data.times, 0, {3, 4}), "时间: 08:00");
    EXPECT_FALSE(w::sleepTooltipText(data.charts[2], data.times, 1, {NAN, 4}));
    EXPECT_TRUE(w::DeviceOverviewData::build({}, detailWith(true, true, true)).charts.isEmpty());
    EXPECT_TRUE(w::DeviceOverviewData::build(rows, {}).charts.isEmpty());
}

TEST(DeviceOverviewDataTest, TooltipBoxOpensLeftNearTheEdgeAndStagesHaveTheirColours) {
    EXPECT_EQ(w::overviewTooltipBox({100, 100}, {50, 20}, 720), QRectF(105, 65, 60, 30));
    // 680 + 5 + 75 passes 720: the box moves left by its width.
    EXPECT_EQ(w::overviewTooltipBox({680, 100}, {50, 20}, 720), QRectF(625, 65, 60, 30));
    EXPECT_EQ(w::sleepStageColor(NAN), QColor(0xBF, 0xBF, 0xBF));
    EXPECT_EQ(w::sleepStageColor(1), QColor(0, 0, 0, 128));
    EXPECT_EQ(w::sleepStageColor(2), QColor(0x79, 0x55, 0x48, 128));
    EXPECT_NEAR(w::sleepStageColor(3).alphaF(), 0.2, 0.01);
    EXPECT_NEAR(w::sleepStageColor(4).alphaF(), 0.1, 0.01);
    EXPECT_NEAR(w::sleepStageColor(0).alphaF(), 0.5, 0.01);
}

w::DeviceGraphicOverview::Inputs inputsOf(m::DeviceMergeDetailData detail, bool device,
                                          QList<m::UserMergeTableRow> rows) {
    w::DeviceGraphicOverview::Inputs in;
    if (device) in.deviceHistory = m::DeviceHistory{.id = 1, .deviceName = QStringLiteral("戒指")};
    in.detailData = std::make_shared<const m::DeviceMergeDetailData>(std::move(detail));
    in.tableRows = std::make_shared<const QList<m::UserMergeTableRow>>(std::move(rows));
    return in;
}

void letEventsRun() { QTest::qWait(1); }

TEST(DeviceGraphicOverviewTest, TipsFollowTheDataAndTheDevice) {
    m::DeviceMergeDetailData stepsOnly;
    stepsOnly.totalStepList = QList<m::DwdDeviceTotalStepData>{{}};
    w::DeviceGraphicOverview overview(inputsOf(stepsOnly, true, {}));
    EXPECT_TRUE(overview.loading());
    EXPECT_EQ(overview.tipText(), "加载中");
    letEventsRun();
    EXPECT_EQ(overview.tipText(), "暂无智能监测数据");  // a total-step list alone counts as empty
    EXPECT_FALSE(overview.summaryRow());

    auto in = inputsOf(detailWith(true, false, false), false, {row("08:00", 97, std::nullopt)});
    in.statItems = {{QStringLiteral("血氧"), QStringLiteral("97"), false},
                    {QStringLiteral("睡眠"), QString(), true}};
    w::DeviceGraphicOverview unbound(in);
    letEventsRun();
    EXPECT_EQ(unbound.tipText(), "尚未绑定智能设备");
    EXPECT_EQ(unbound.charts().size(), 1);
    ASSERT_TRUE(unbound.summaryRow());
    EXPECT_TRUE(health_test::labelTexts(unbound.summaryRow()).contains("97"));

    w::DeviceGraphicOverview noRows(inputsOf(detailWith(true, true, false), true, {}));
    letEventsRun();
    EXPECT_TRUE(noRows.charts().isEmpty());
    EXPECT_TRUE(noRows.tipText().isEmpty());
}

TEST(DeviceGraphicOverviewTest, TheLowestAxisLabelShowsWhole) {
    QList<m::UserMergeTableRow> rows;
    for (int i = 0; i < 60; ++i)
        rows.append(row(QStringLiteral("t%1").arg(i), std::nullopt, 1 + i % 3));
    w::DeviceGraphicOverview overview(inputsOf(detailWith(false, true, false), true, rows));
    overview.resize(800, 300);
    overview.show();
    letEventsRun();
    ASSERT_EQ(overview.charts().size(), 1);
    w::DeviceOverviewChart* sleepChart = overview.charts()[0];
    const QImage image = sleepChart->grab().toImage();
    // The labels 0 to 3, right-aligned left of the plot.
    const auto lines = health_test::inkRows(image, 0, qFloor(sleepChart->plotRect().left()) - 2);
    ASSERT_EQ(lines.size(), 4);
    const auto height = [](const std::pair<int, int>& run) { return run.second - run.first; };
    EXPECT_EQ(height(lines.last()), height(lines.first()));
    EXPECT_LT(lines.last().second, image.height() - 1);
}

TEST(DeviceGraphicOverviewTest, PointingInOneChartMarksTheTimeInAll) {
    QList<m::UserMergeTableRow> rows;
    for (int i = 0; i < 600; ++i) {
        rows.append(row(QStringLiteral("t%1").arg(i),
                        i % 7 == 0 ? std::nullopt : std::optional<qint64>(90 + i % 9), 1 + i % 3,
                        double(i)));
    }
    w::DeviceGraphicOverview overview(inputsOf(detailWith(true, true, true), true, rows));
    overview.resize(1000, 600);
    overview.show();
    letEventsRun();
    ASSERT_EQ(overview.charts().size(), 3);
    w::DeviceOverviewChart* sleepChart = overview.charts()[2];
    const double x = sleepChart->rowX(302);
    health_test::pointer(sleepChart, QEvent::MouseMove, QPointF(x, 20));
    EXPECT_EQ(overview.hub()->row(), 302);
    EXPECT_EQ(overview.charts()[0]->tooltipText(), "时间: t302\n血氧: 95");
    EXPECT_EQ(overview.charts()[2]->tooltipText(), "时间: t302 快速眼动");
    health_test::pointer(sleepChart, QEvent::MouseMove, QPointF(sleepChart->rowX(301), 20));
    EXPECT_TRUE(overview.charts()[0]->tooltipText().isEmpty());  // no SpO2 in that minute
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(sleepChart, &leave);
    EXPECT_EQ(overview.hub()->row(), -1);
    EXPECT_FALSE(sleepChart->grab().isNull());
}

}  // namespace
