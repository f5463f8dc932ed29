#include "widgets/charts/day/day_chart_data.h"

#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "health_chart_test_data.h"
#include "models/devices/ring_seed_month.h"
#include "support/log_capture.h"
#include "widgets/charts/core/health_palette.h"

namespace {

using namespace health_test;
namespace w = widgets;

const w::BarChartRodData& rodOf(const QList<w::BarChartGroupData>& groups, qsizetype i) {
    return groups.at(i).rods.at(0);
}

TEST(SleepDaySeriesTest, OneBarPerMinuteFloatsOverItsStageBand) {
    const qint64 start = localMs(2026, 3, 1, 18);
    const qint64 end = localMs(2026, 3, 2, 18);
    const QList<models::DwdDeviceSleepData> records{
        sleep(localMs(2026, 3, 1, 23), QStringLiteral("1,2,5")),
        sleep(localMs(2026, 3, 1, 22), QStringLiteral("1,x")),  // does not parse: left out
        sleep(end, QStringLiteral("1,1,1")),                    // the end is open
    };
    testing_support::LogCapture log;
    const w::SleepDaySeries s = w::buildSleepDaySeries(records, start, end);
    EXPECT_TRUE(log.contains(QStringLiteral("转换睡眠时间出现错误")));
    // The span runs from the first kept record (22:00) to the last one's end (23:03).
    ASSERT_EQ(s.barGroups.size(), 64);
    const qsizetype at2300 = 60;
    EXPECT_EQ(s.barGroups[at2300].x, localMs(2026, 3, 1, 23) / 60000);
    const QList<QColor> colors = w::health::stageColors();
    const struct {
        qsizetype index;
        double from, to;
        QColor color;
    } bars[] = {{at2300, 0.0, 1.0, colors[0]},
                {at2300 + 1, 1.1, 2.1, colors[1]},
                {at2300 + 2, 3.3, 4.3, colors[4]},
                {at2300 + 3, 0, 0, QColor()},
                {0, 0, 0, QColor()}};
    for (const auto& b : bars) {
        const auto& rod = rodOf(s.barGroups, b.index);
        EXPECT_DOUBLE_EQ(rod.fromY, b.from) << b.index;
        EXPECT_DOUBLE_EQ(rod.toY, b.to) << b.index;
        EXPECT_EQ(rod.color, b.color) << b.index;
        EXPECT_EQ(rod.width, 1);
        EXPECT_EQ(rod.radius, 0);
    }
    EXPECT_EQ(s.deepCount, 1);
    EXPECT_EQ(s.lightCount, 1);
    EXPECT_EQ(s.remCount, 0);
    EXPECT_EQ(s.awakeCount, 1);
    EXPECT_EQ(s.sleepCount, 2);  // awake minutes are no sleep
}

TEST(SleepDaySeriesTest, CodesOutsideTheStagesAreStoredOrDropped) {
    const qint64 t = localMs(2026, 3, 1, 23);
    const QList<models::DwdDeviceSleepData> records{sleep(t, QStringLiteral("7,4,0,3"))};
    const auto s =
        w::buildSleepDaySeries(records, localMs(2026, 3, 1, 18), localMs(2026, 3, 2, 18));
    ASSERT_EQ(s.barGroups.size(), 5);
    EXPECT_EQ(rodOf(s.barGroups, 0).toY, 0);             // 7: a minute without data
    EXPECT_DOUBLE_EQ(rodOf(s.barGroups, 1).fromY, 4.4);  // 4: above the stages, no count
    EXPECT_EQ(rodOf(s.barGroups, 1).color, QColor(0xBC, 0xCC, 0xFD));
    EXPECT_FALSE(rodOf(s.barGroups, 2).color.isValid());  // 0: no stage, no colour
    EXPECT_DOUBLE_EQ(rodOf(s.barGroups, 3).fromY, 2.2);
    EXPECT_EQ(s.remCount, 1);
    EXPECT_EQ(s.sleepCount, 1);
    EXPECT_TRUE(w::buildSleepDaySeries({}, 1, 2).barGroups.isEmpty());
}

TEST(SleepDaySeriesTest, ASeededNightFillsEveryMinuteFromElevenToSeven) {
    const models::RingSeedMonth month = models::ringSeedMonth(QDate(2026, 3, 2), 1, 3);
    const auto s =
        w::buildSleepDaySeries(month.sleep, localMs(2026, 3, 1, 18), localMs(2026, 3, 2, 18));
    ASSERT_EQ(s.barGroups.size(), 8 * 60 + 1);  // the open end's minute is empty
    EXPECT_EQ(s.barGroups.first().x, localMs(2026, 3, 1, 23) / 60000);
    int staged = 0;
    int changes = 0;
    for (qsizetype i = 0; i < s.barGroups.size(); ++i) {
        const auto& rod = rodOf(s.barGroups, i);
        if (rod.color.isValid()) ++staged;
        if (i > 0 && rod.fromY != rodOf(s.barGroups, i - 1).fromY) ++changes;
    }
    EXPECT_EQ(staged, 8 * 60);
    EXPECT_EQ(s.deepCount + s.lightCount + s.remCount + s.awakeCount, 8 * 60);
    EXPECT_GT(s.awakeCount, 0);
    for (int stage : {s.deepCount, s.lightCount, s.remCount}) EXPECT_GE(stage, 30);
    EXPECT_LT(changes, 60) << "stages last a while, as in a real night";
}

TEST(HourlyDaySeriesTest, MeansSumsAndRanges) {
    const qint64 start = localMs(2026, 3, 1);
    const qint64 end = dayEnd(2026, 3, 1);
    // SpO2: integer mean per hour, the range grows from 90–100 only with measured hours, and a
    // reading at exactly the end counts.
    const auto spo2Series = w::buildSpo2DaySeries(
        {spo2(localMs(2026, 3, 1, 7, 5), 97), spo2(localMs(2026, 3, 1, 7, 40), 98), spo2(end, 80),
         spo2(end + 1, 10)},
        start, end);
    ASSERT_EQ(spo2Series.barGroups.size(), 24);
    EXPECT_EQ(rodOf(spo2Series.barGroups, 7).toY, 97);
    EXPECT_EQ(rodOf(spo2Series.barGroups, 8).toY, 0);
    EXPECT_EQ(rodOf(spo2Series.barGroups, 23).toY, 80);
    EXPECT_EQ(rodOf(spo2Series.barGroups, 7).color, QColor(0x00, 0xBC, 0xD4, 204));
    EXPECT_EQ(spo2Series.minY, 80);
    EXPECT_EQ(spo2Series.maxY, 100);

    const auto stepSeries = w::buildStepDaySeries(
        {steps(localMs(2026, 3, 1, 8, 10), 120), steps(localMs(2026, 3, 1, 8, 50), 300)}, start,
        end);
    ASSERT_EQ(stepSeries.barGroups.size(), 24);
    EXPECT_EQ(rodOf(stepSeries.barGroups, 8).toY, 420);
    EXPECT_EQ(stepSeries.minY, 0);  // empty hours count as 0
    EXPECT_EQ(stepSeries.maxY, 420);

    // Records, but none in the period: no bars, the starting range.
    const auto outside = w::buildStepDaySeries({steps(end + 1, 5)}, start, end);
    EXPECT_TRUE(outside.barGroups.isEmpty());
}

TEST(HourlyDaySeriesTest, StressBandsPutSeventyFiveAmongTheAnxious) {
    const QList<QColor> bands = w::health::stressBandColors();
    const struct {
        qint64 mean;
        int band;
    } cases[] = {{24, 0}, {25, 1}, {50, 1}, {51, 2}, {74, 2}, {75, 3}, {76, 3}};
    for (const auto& c : cases) {
        const auto s = w::buildStressDaySeries({hrv(localMs(2026, 3, 1, 10), 0, c.mean)},
                                               localMs(2026, 3, 1), dayEnd(2026, 3, 1));
        EXPECT_EQ(rodOf(s.barGroups, 10).color, bands[c.band]) << c.mean;
        EXPECT_EQ(rodOf(s.barGroups, 0).color, bands[0]);  // an empty hour is calm
    }
}

TEST(HeartDaySeriesTest, SpotsFollowTimeOrderAndTheRangeReachesThirty) {
    const QList<models::DwdDeviceStaticHeartData> records{
        heart(localMs(2026, 3, 1, 9), 80), heart(localMs(2026, 3, 1, 7), 60),
        heart(localMs(2026, 3, 1, 8), 95), heart(localMs(2026, 3, 2, 8), 10)};
    const auto s = w::buildHeartDaySeries(records, localMs(2026, 3, 1), dayEnd(2026, 3, 1));
    ASSERT_EQ(s.spots.size(), 3);
    EXPECT_EQ(s.spots[0], QPointF(0, 60));
    EXPECT_EQ(s.spots[2], QPointF(2, 80));
    EXPECT_EQ(s.dayRecords[1].recordTime, localMs(2026, 3, 1, 8));
    EXPECT_EQ(s.minY, 30);
    EXPECT_EQ(s.maxY, 95);
}

TEST(DayChartRangeTest, AMissingEndMeansTodayOrLastNight) {
    framework::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    EXPECT_EQ(w::dayChartRange(0, 12345), std::pair(localMs(2026, 3, 5), dayEnd(2026, 3, 5)));
    EXPECT_EQ(w::dayChartRange(0, 12345, true),
              std::pair(localMs(2026, 3, 4, 18), localMs(2026, 3, 5, 18)));
    EXPECT_EQ(w::dayChartRange(7, 9), std::pair(qint64(7), qint64(9)));
    framework::Clock::setFixed(std::nullopt);
}

}  // namespace
