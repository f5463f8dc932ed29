#include "widgets/charts/month/month_chart_data.h"

#include <gtest/gtest.h>

#include "health_chart_test_data.h"
#include "support/log_capture.h"
#include "widgets/charts/core/health_palette.h"

namespace {

using namespace health_test;
namespace w = widgets;

const w::BarChartRodData& rodOf(const w::MonthBarSeries& s, qsizetype i) {
    return s.barGroups.at(i).rods.at(0);
}

TEST(MonthSeriesTest, OneFloatingBarPerDayOfTheMonth) {
    const qint64 start = localMs(2026, 3, 1);
    const qint64 end = dayEnd(2026, 3, 31);
    const auto s = w::buildSpo2MonthSeries(
        {spo2(localMs(2026, 3, 3, 8), 95), spo2(localMs(2026, 3, 3, 9), 99),
         spo2(localMs(2026, 3, 3, 23), 97), spo2(localMs(2026, 3, 4, 8), 0)},
        start, end);
    ASSERT_EQ(s.barGroups.size(), 31);
    EXPECT_EQ(s.barGroups[0].x, localMs(2026, 3, 1));
    EXPECT_EQ(s.barGroups[1].x, localMs(2026, 3, 1) + 86400000);
    EXPECT_EQ(rodOf(s, 2).fromY, 95);
    EXPECT_EQ(rodOf(s, 2).toY, 99);
    EXPECT_EQ(rodOf(s, 3).toY, 0);  // the 0 reading is dropped
    EXPECT_EQ(rodOf(s, 3).color, QColor(0xFF, 0x57, 0x22, 204));
    EXPECT_EQ(s.minY, 95);
    EXPECT_EQ(s.maxY, 99);

    const auto hr = w::buildHrMonthSeries(
        {heart(localMs(2026, 3, 17, 8), 58), heart(localMs(2026, 3, 17, 12), 112),
         heart(localMs(2026, 3, 17, 9), 77)},
        localMs(2026, 3, 17), dayEnd(2026, 3, 17));
    ASSERT_EQ(hr.barGroups.size(), 1);
    EXPECT_EQ(rodOf(hr, 0).fromY, 58);
    EXPECT_EQ(rodOf(hr, 0).toY, 112);

    const auto step = w::buildStepMonthSeries(
        {steps(localMs(2026, 3, 2, 8), 3000), steps(localMs(2026, 3, 2, 9), 5000)}, start, end);
    EXPECT_EQ(rodOf(step, 1).toY, 8000);
    EXPECT_EQ(step.maxY, 5000);  // the single records, not the daily sums
}

TEST(MonthSeriesTest, DayNumbersDecideTheGroupsAcrossMonthEnds) {
    const QList<models::DwdDeviceSpo2Data> records{spo2(localMs(2026, 3, 1, 8), 90),
                                                   spo2(localMs(2026, 4, 1, 8), 99)};
    EXPECT_TRUE(w::buildSpo2MonthSeries(records, localMs(2026, 3, 25), dayEnd(2026, 4, 5))
                    .barGroups.isEmpty());
    // 1 March to 1 April: one day number, and both months' readings share its bar.
    const auto s = w::buildSpo2MonthSeries(records, localMs(2026, 3, 1), dayEnd(2026, 4, 1));
    ASSERT_EQ(s.barGroups.size(), 1);
    EXPECT_EQ(rodOf(s, 0).fromY, 90);
    EXPECT_EQ(rodOf(s, 0).toY, 99);
    EXPECT_TRUE(
        w::buildSpo2MonthSeries({}, localMs(2026, 3, 1), dayEnd(2026, 3, 2)).barGroups.isEmpty());
}

TEST(MonthSeriesTest, HrvAndStressMeansAreBandedWithSeventyFiveInTheThirdBand) {
    const QList<QColor> hrvBands = w::health::hrvBandColors();
    const QList<QColor> stressBands = w::health::stressBandColors();
    const struct {
        qint64 first, second;
        int band;
    } cases[] = {{24, 24, 0}, {25, 25, 1}, {50, 51, 1}, {51, 51, 2}, {75, 75, 2}, {76, 76, 3}};
    for (const auto& c : cases) {
        const QList<models::DwdDeviceHrvData> records{
            hrv(localMs(2026, 3, 3, 8), c.first, c.first),
            hrv(localMs(2026, 3, 3, 9), c.second, c.second)};
        const auto h = w::buildHrvMonthSeries(records, localMs(2026, 3, 1), dayEnd(2026, 3, 5));
        const auto s = w::buildStressMonthSeries(records, localMs(2026, 3, 1), dayEnd(2026, 3, 5));
        EXPECT_EQ(rodOf(h, 2).color, hrvBands[c.band]) << c.first;
        EXPECT_EQ(rodOf(s, 2).color, stressBands[c.band]) << c.first;
        EXPECT_EQ(h.maxY, double((c.first + c.second) / 2)) << c.first;
    }
}

TEST(MonthSeriesTest, SleepNightsStackTheirStagesFromEighteenHundred) {
    testing_support::LogCapture log;
    const qint64 start = localMs(2026, 3, 1);
    const qint64 end = localMs(2026, 3, 7);
    const auto s = w::buildSleepMonthSeries(
        {sleep(localMs(2026, 3, 4, 19), QStringLiteral("1,1,2,3,5,4,0")),
         sleep(localMs(2026, 3, 5, 2), QStringLiteral("2,?")), sleep(end, QStringLiteral("1,1"))},
        start, end);
    EXPECT_TRUE(log.contains(QStringLiteral("转换睡眠时间出现错误")));
    // Nights from the day of start + 6 h (1 March) to the end's day (7 March).
    ASSERT_EQ(s.barGroups.size(), 7);
    const auto& night = rodOf(s, 4);  // 5 March
    EXPECT_EQ(night.toY, 5);
    ASSERT_EQ(night.stackItems.size(), 4);
    const QList<QColor> colors = w::health::stageColors();
    const struct {
        double from, to;
        QColor color;
    } segments[] = {{0, 2, colors[0]}, {2, 3, colors[1]}, {3, 4, colors[2]}, {4, 5, colors[4]}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(night.stackItems[i].fromY, segments[i].from) << i;
        EXPECT_EQ(night.stackItems[i].toY, segments[i].to) << i;
        EXPECT_EQ(night.stackItems[i].color, segments[i].color) << i;
    }
    EXPECT_EQ(rodOf(s, 6).toY, 0);  // the record at the end is left out
    EXPECT_EQ(rodOf(s, 6).color, QColor(0xFF, 0x57, 0x22, 204));
}

}  // namespace
