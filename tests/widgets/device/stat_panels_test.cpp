#include <gtest/gtest.h>

#include "../charts/chart_probe.h"
#include "../charts/health_chart_test_data.h"
#include "support/local_time_zone.h"
#include "widgets/charts/core/chart_view.h"
#include "widgets/charts/core/health_palette.h"
#include "widgets/device/panel/stat_chart_data.h"
#include "widgets/device/panel/stat_day_panels.h"
#include "widgets/device/panel/stat_multiple_day_panels.h"

namespace {

using namespace health_test;
namespace w = widgets;
namespace m = models;

m::StatHeart heartDay(qint64 day, qint64 low, qint64 high) {
    m::StatHeart r;
    r.dateTime = day;
    r.minHeartRate = low;
    r.maxHeartRate = high;
    return r;
}
m::StatBloodOxygen spo2Day(qint64 day, qint64 low, qint64 high) {
    m::StatBloodOxygen r;
    r.dateTime = day;
    r.minBloodOxygen = low;
    r.maxBloodOxygen = high;
    return r;
}
m::StatStepDetail stepDay(qint64 day, qint64 total) {
    m::StatStepDetail r;
    r.dateTime = day;
    r.totalStep = total;
    return r;
}
m::StatSleep sleepDay(qint64 day, qint64 deep, qint64 light, qint64 rem, qint64 awake) {
    m::StatSleep r;
    r.dateTime = day;
    r.deepSleep = deep;
    r.lightSleep = light;
    r.rapidEyeMove = rem;
    r.awake = awake;
    return r;
}

TEST(PanelFiguresTest, AveragesRoundHalvesAwayFromZero) {
    using F = w::RangeFigures;
    EXPECT_EQ(w::spo2DayFigures({spo2(1, 97), spo2(2, 95), spo2(3, 99)}), (F{"97", "95", "99"}));
    EXPECT_EQ(w::heartDayFigures({heart(1, 61), heart(2, 62)}), (F{"62", "61", "62"}));
    EXPECT_EQ(w::stressDayFigures({}), F{});
    EXPECT_EQ(w::stepDayFigures({steps(1, 120), steps(2, 0), steps(3, 300)}),
              (w::StepFigures{"140", "420"}));
    EXPECT_EQ(w::heartFigures({heartDay(1, 60, 100), heartDay(2, 70, 110)}),
              (F{"85", "60", "110"}));
    EXPECT_EQ(w::bloodOxygenFigures({spo2Day(1, 95, 99), spo2Day(2, 96, 99)}),
              (F{"97", "95", "99"}));                                          // 97.25
    EXPECT_EQ(w::heartFigures({heartDay(1, 72, 73)}), (F{"73", "72", "73"}));  // 72.5 rounds up
    // The lowest is searched from 10000 and the highest from 0.
    EXPECT_EQ(w::heartDayFigures({heart(1, 20000)}), (F{"20000", "10000", "20000"}));
    EXPECT_EQ(w::stepFigures({stepDay(1, 1000), stepDay(2, 2000), stepDay(3, 2500)}),
              (w::StepFigures{"1833", "5500"}));
}

TEST(PanelFiguresTest, StressTakesTheDailyValueAndTheDailyExtremes) {
    m::StatStress a;
    a.stress = 30;
    a.minStress = 12;
    a.maxStress = 70;
    m::StatStress b;
    b.stress = 41;
    b.minStress = 20;
    b.maxStress = 88;
    EXPECT_EQ(w::stressFigures({a, b}), (w::RangeFigures{"36", "12", "88"}));  // 35.5 rounds up
    EXPECT_EQ(w::stressFigures({}), w::RangeFigures{});
    w::StatMultipleDayHrv card(QStringLiteral("精神压力"),
                               std::make_shared<const QList<m::StatStress>>(QList{a, b}), 1, 2);
    EXPECT_EQ(card.heading()->text(), "精神压力");
    EXPECT_EQ(card.figureTexts(), (QStringList{"36", "12", "88"}));
}

TEST(PanelFiguresTest, SleepAveragesDivideByTheSpansDays) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    const qint64 start = localMs(2026, 3, 1);
    const qint64 end = dayEnd(2026, 3, 7);  // 6 UTC+8 day changes
    const auto f = w::sleepFigures({sleepDay(start, 420, 0, 0, 30)}, start, localMs(2026, 3, 8));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->deep, "1时0分");
    EXPECT_EQ(f->awake, "0时4分");
    EXPECT_EQ(w::sleepFigures({sleepDay(start, 420, 0, 0, 0)}, start, end)->deep, "1时10分");
    EXPECT_FALSE(w::sleepFigures({sleepDay(start, 1, 1, 1, 1)}, start, start + 1000));
    EXPECT_EQ(w::sleepFigures({}, start, start)->deep, "--");
}

TEST(StatChartDataTest, OneBarPerUtc8DayFromTheNewestRecord) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    const qint64 start = localMs(2026, 3, 1);
    const qint64 end = dayEnd(2026, 3, 7) + 1;  // seven days
    const auto groups = w::buildStatHeartGroups(
        {heartDay(localMs(2026, 3, 2, 8), 58, 112), heartDay(localMs(2026, 3, 2, 20), 60, 100),
         heartDay(localMs(2026, 3, 9), 1, 2)},
        start, end);
    ASSERT_EQ(groups.size(), 7);
    EXPECT_EQ(groups[1].rods[0].fromY, 60);  // the later record of the day
    EXPECT_EQ(groups[1].rods[0].toY, 100);
    EXPECT_EQ(groups[0].rods[0].toY, 0);
    EXPECT_EQ(groups[0].rods[0].width, 10);
    EXPECT_EQ(groups[1].rods[0].color, QColor(0xF4, 0x43, 0x36));
    EXPECT_TRUE(w::buildStatHeartGroups({}, start, end).isEmpty());

    const QList<QColor> bands = w::statBandColors();
    const struct {
        qint64 low;
        int band;
    } cases[] = {{24, 0}, {25, 1}, {50, 1}, {51, 2}, {74, 2}, {75, 3}};
    for (const auto& c : cases) {
        const auto spo2Groups =
            w::buildStatBloodOxygenGroups({spo2Day(start, c.low, 99)}, start, end);
        EXPECT_EQ(spo2Groups[0].rods[0].color, bands[c.band]) << c.low;
    }

    m::StatStress calm;
    calm.dateTime = start;
    calm.stress = 75;
    const auto stress = w::buildStatStressGroups({calm}, start, end);
    EXPECT_EQ(stress[0].rods[0].toY, 75);
    EXPECT_EQ(stress[0].rods[0].color, bands[3]);  // 75 already takes cyan
    EXPECT_EQ(stress[1].rods[0].toY, 0);

    const auto nights = w::buildStatSleepGroups({sleepDay(start, 60, 200, 90, 30)}, start, end);
    const auto& items = nights[0].rods[0].stackItems;
    ASSERT_EQ(items.size(), 4);
    const double bounds[][2] = {{0, 60}, {60, 260}, {260, 350}, {350, 380}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].fromY, bounds[i][0]) << i;
        EXPECT_EQ(items[i].toY, bounds[i][1]) << i;
    }
}

TEST(StatChartsTest, TooltipsLabelsAndTheSleepHeader) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    const qint64 start = localMs(2026, 3, 2);
    const qint64 end = localMs(2026, 3, 9);
    w::StatBloodOxygenChart spo2Chart(listOf<m::StatBloodOxygen>({spo2Day(start, 93, 99)}), start,
                                      end);
    const w::BarChartData& d = spo2Chart.chart()->data();
    ASSERT_EQ(d.groups.size(), 7);
    EXPECT_EQ(d.tooltipItem(0, 0)->text, "血氧 99");
    EXPECT_EQ(d.tooltipItem(0, 0)->color, QColor(0x4C, 0xAF, 0x50));
    EXPECT_EQ(d.bottom.label(6), "03-08 ");
    EXPECT_EQ(d.minY, 90);
    EXPECT_EQ(d.maxY, 120);
    w::StatHeartChart heartChart(listOf<m::StatHeart>({heartDay(start, 58, 112)}), start, end);
    EXPECT_EQ(heartChart.chart()->data().tooltipItem(0, 0)->text, "心率 58 - 112");
    w::StatHeartChart empty(listOf<m::StatHeart>({}), start, end);
    EXPECT_TRUE(empty.chart()->data().groups.isEmpty());
    EXPECT_FALSE(empty.chart()->data().grid.horizontal);
    EXPECT_FALSE(empty.chart()->data().bottom.label);

    w::StatMultipleDaySleepChart sleepChart(
        listOf<m::StatSleep>({sleepDay(localMs(2026, 3, 4), 60, 200, 90, 30)}), start, end);
    sleepChart.resize(700, 300);
    sleepChart.show();
    w::BarChartView* chart = sleepChart.chart();
    EXPECT_EQ(chart->data().tooltipItem(2, 0)->text, "6时20分");
    pointer(chart, QEvent::MouseMove, chart->rodRect(2, 0).center());
    EXPECT_EQ(sleepChart.touchLabel(), "03/04");
    pointer(chart, QEvent::MouseButtonRelease, chart->rodRect(2, 0).center());
    EXPECT_EQ(sleepChart.touchLabel(), "--");
}

TEST(StatChartsTest, TurnedDatesEndInsideTheChart) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    const qint64 start = localMs(2026, 3, 2);
    const qint64 end = localMs(2026, 3, 9);
    QList<m::StatStepDetail> days;
    QList<m::StatSleep> nights;
    for (int i = 0; i < 7; ++i) {
        days.append(stepDay(start + i * 86400000LL, 8000 + 100 * i));
        nights.append(sleepDay(start + i * 86400000LL, 60, 200, 90, 30));
    }
    w::StatStepDetailChart stepChart(listOf(days), start, end);
    w::StatMultipleDaySleepChart sleepChart(listOf(nights), start, end);
    for (QWidget* card : std::initializer_list<QWidget*>{&stepChart, &sleepChart}) {
        card->resize(460, 200);
        card->show();
    }
    for (const w::BarChartView* chart : {stepChart.chart(), sleepChart.chart()}) {
        const auto labels = chart->bottomLabels();
        ASSERT_EQ(labels.size(), 7);
        for (const auto& label : labels) {
            const QRectF box = paintedLabelBox(*chart, chart->data().bottom, label).boundingRect();
            EXPECT_LE(box.bottom(), chart->height()) << label.text.toStdString();
            EXPECT_LE(box.right(), chart->width()) << label.text.toStdString();
        }
    }
}

TEST(StatPanelsTest, EmptyListsShowTheHintAndDashes) {
    w::StatDayHeartRate heartPanel(QStringLiteral("心跳"), listOf<m::DwdDeviceStaticHeartData>({}),
                                   localMs(2026, 3, 1), dayEnd(2026, 3, 1));
    EXPECT_EQ(heartPanel.heading()->text(), "心率");  // the caller's title only reaches the hint
    EXPECT_EQ(heartPanel.hint()->text(), "请全天佩戴智能设备,以便于了解您的 心跳");
    EXPECT_FALSE(heartPanel.hint()->isHidden());
    EXPECT_EQ(heartPanel.figureTexts(), (QStringList{"--", "--", "--"}));

    w::StatDaySleep sleepPanel(QStringLiteral("睡眠"), listOf<m::DwdDeviceSleepData>({}), 0, 0);
    EXPECT_TRUE(sleepPanel.figureTexts().isEmpty());

    w::StatMultipleDaySleepWidget week(QStringLiteral("睡眠"), 380, listOf<m::StatSleep>({}),
                                       localMs(2026, 3, 1), localMs(2026, 3, 8));
    EXPECT_EQ(week.hint()->text(), "请全天佩戴智能设备,以便于了解您的睡眠");
    EXPECT_EQ(week.figureTexts(), (QStringList{"--", "--", "--", "--"}));
}

TEST(StatPanelsTest, FiguresFollowANewListObjectOnly) {
    const qint64 start = localMs(2026, 3, 1);
    const qint64 end = dayEnd(2026, 3, 1);
    auto list = listOf<m::DwdDeviceDetailStepData>(
        {steps(localMs(2026, 3, 1, 8), 120), steps(localMs(2026, 3, 1, 9), 300)});
    w::StatDayStepDetail panel(QStringLiteral("步数"), list, start, end);
    EXPECT_TRUE(panel.hint()->isHidden());
    EXPECT_EQ(panel.figureTexts(), (QStringList{"210", "", "420"}));
    EXPECT_EQ(panel.chart()->series().barGroups[9].rods[0].toY, 300);
    panel.setData(listOf<m::DwdDeviceDetailStepData>({steps(localMs(2026, 3, 1, 8), 10)}), start,
                  end);
    EXPECT_EQ(panel.figureTexts(), (QStringList{"10", "", "10"}));
    EXPECT_EQ(panel.chart()->series().barGroups[8].rods[0].toY, 10);
}

}  // namespace
