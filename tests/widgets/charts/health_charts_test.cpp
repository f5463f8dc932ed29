#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QtMath>

#include "chart_probe.h"
#include "health_chart_test_data.h"
#include "widgets/charts/core/chart_view.h"
#include "widgets/charts/core/health_chart_card.h"
#include "widgets/charts/day/day_charts.h"
#include "widgets/charts/month/month_charts.h"

namespace {

using namespace health_test;
namespace w = widgets;

QString tooltipOf(const w::BarChartView* chart, int group) {
    return chart->data().tooltipItem(group, 0)->text;
}

TEST(DayChartsTest, TheLowestValueLabelShowsWhole) {
    QList<models::DwdDeviceSpo2Data> records;
    for (int hour = 0; hour < 10; ++hour)
        records.append(spo2(localMs(2026, 3, 1, hour), 90 + hour));
    w::DwdDeviceSpo2DayBarChart card(listOf(records), localMs(2026, 3, 1), dayEnd(2026, 3, 1));
    card.resize(500, 300);
    card.show();
    w::BarChartView* chart = card.chart();
    const QImage image = chart->grab().toImage();
    const int band = qCeil(chart->plotRect().right()) + 1;
    const auto lines = inkRows(image, band, image.width());
    ASSERT_GE(lines.size(), 3);
    const auto height = [](const std::pair<int, int>& run) { return run.second - run.first; };
    // The lowest value's digits are as tall as the highest's, inside the chart.
    EXPECT_EQ(height(lines.last()), height(lines.first()));
    EXPECT_LT(lines.last().second, image.height() - 1);
}

TEST(HealthChartCardTest, TheGridIsDashedInStrokesOfEightPixels) {
    QImage image(200, 5, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(w::healthGridPen());
    p.drawLine(QPointF(0, 2.5), QPointF(200, 2.5));
    p.end();
    QList<int> runs;  // lengths of alternating inked and blank runs along the line
    bool inked = true;
    for (int x = 0; x < image.width(); ++x) {
        const bool ink = qGray(image.pixel(x, 2)) < 250;
        if (runs.isEmpty() || ink != inked) runs.append(0);
        inked = ink;
        ++runs.last();
    }
    ASSERT_GE(runs.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(runs[i], 8, 1) << i;
}

TEST(DayChartsTest, TheHeaderFollowsThePointerHourByHour) {
    w::DwdDeviceDetailStepDayBarChart card(
        listOf<models::DwdDeviceDetailStepData>(
            {steps(localMs(2026, 3, 1, 7, 10), 500), steps(localMs(2026, 3, 1, 8, 10), 900)}),
        localMs(2026, 3, 1), dayEnd(2026, 3, 1));
    card.resize(800, 300);
    card.show();
    w::BarChartView* chart = card.chart();
    EXPECT_EQ(card.timeText(), "--");
    pointer(chart, QEvent::MouseMove, chart->rodRect(7, 0).center());
    EXPECT_EQ(card.timeText(), "07:00");
    pointer(chart, QEvent::MouseMove, chart->rodRect(8, 0).center());
    EXPECT_EQ(card.timeText(), "08:00");
    // An empty hour's bar has no height, yet it is touched along its width.
    pointer(chart, QEvent::MouseMove, chart->rodRect(3, 0).center());
    EXPECT_EQ(card.timeText(), "03:00");
    pointer(chart, QEvent::MouseButtonPress, chart->rodRect(8, 0).center());
    pointer(chart, QEvent::MouseButtonRelease, chart->rodRect(8, 0).center());
    EXPECT_EQ(card.timeText(), "--");  // released over a bar
    EXPECT_EQ(tooltipOf(chart, 8), "900");
    ASSERT_TRUE(chart->data().extraLine);
    EXPECT_EQ(chart->data().extraLine->y, 900);
    EXPECT_TRUE(bool(chart->data().right.label));
}

TEST(DayChartsTest, AnEmptyListDrawsNoLabelsButKeepsTheLegend) {
    w::DwdDeviceHrvStressDayBarChart stress(listOf<models::DwdDeviceHrvData>({}));
    EXPECT_TRUE(stress.chart()->data().groups.isEmpty());
    EXPECT_FALSE(stress.chart()->data().right.label);
    EXPECT_FALSE(stress.chart()->data().grid.horizontal);
    EXPECT_FALSE(stress.chart()->data().extraLine);
    const QStringList texts = labelTexts(&stress);
    for (const char* text : {"平静:", "<25", "舒缓:", "25-50", "紧张:", "51-75", "焦虑:", ">75"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    }
    EXPECT_EQ(stress.timeText(), "--");
}

TEST(DayChartsTest, SleepSummaryListsOnlyStagesWithMinutes) {
    EXPECT_EQ(w::DwdDeviceSleepDayBarChart::buildTime(95), "01时35分");
    EXPECT_EQ(w::DwdDeviceSleepDayBarChart::buildTime(5), "00时05分");
    const qint64 start = localMs(2026, 3, 1, 18);
    const qint64 end = localMs(2026, 3, 2, 18);
    w::DwdDeviceSleepDayBarChart awakeOnly(
        listOf<models::DwdDeviceSleepData>({sleep(localMs(2026, 3, 1, 23), QStringLiteral("5,5"))}),
        start, end);
    QStringList texts = labelTexts(awakeOnly.summary());
    EXPECT_TRUE(texts.contains("00时02分"));
    EXPECT_TRUE(texts.contains("清醒"));
    EXPECT_FALSE(texts.contains("浅睡"));

    QStringList codes(61, QStringLiteral("3"));
    w::DwdDeviceSleepDayBarChart rem(
        listOf<models::DwdDeviceSleepData>({sleep(localMs(2026, 3, 1, 23), codes.join(','))}),
        start, end);
    texts = labelTexts(rem.summary());
    EXPECT_TRUE(texts.contains("01时01分"));
    EXPECT_TRUE(texts.contains("快速眼动"));
    EXPECT_FALSE(texts.contains("清醒"));
    EXPECT_TRUE(labelTexts(w::DwdDeviceSleepDayBarChart().summary()).isEmpty());
}

TEST(DayChartsTest, HeartRateHeaderShowsTheTouchedMeasurementsTime) {
    QList<models::DwdDeviceStaticHeartData> records;
    for (int i = 0; i < 8; ++i) records.append(heart(localMs(2026, 3, 1, 6 + i, 15), 60 + i));
    std::reverse(records.begin(), records.end());  // newest first, as callers keep them
    w::DwdDeviceHrDayLineChart card(listOf(records), localMs(2026, 3, 1), dayEnd(2026, 3, 1));
    card.resize(800, 300);
    card.show();
    w::LineChartView* chart = card.chart();
    pointer(chart, QEvent::MouseMove, chart->spotPoint(0, 4));
    EXPECT_EQ(card.timeText(), "10:15");
    EXPECT_EQ(chart->data().tooltipItem(0, 4)->text, "64");
    pointer(chart, QEvent::MouseButtonRelease, chart->spotPoint(0, 4));
    EXPECT_EQ(card.timeText(), "--");
}

TEST(DayChartsTest, TheSameListAndPeriodKeepThePreparedChart) {
    auto list = listOf<models::DwdDeviceSpo2Data>({spo2(localMs(2026, 3, 1, 7), 97)});
    w::DwdDeviceSpo2DayBarChart card(list, localMs(2026, 3, 1), dayEnd(2026, 3, 1));
    const w::BarChartRodData* before = &card.chart()->data().groups[7].rods[0];
    card.setData(list, localMs(2026, 3, 1), dayEnd(2026, 3, 1));
    EXPECT_EQ(&card.chart()->data().groups[7].rods[0], before);  // not prepared again
    card.setData(listOf<models::DwdDeviceSpo2Data>({spo2(localMs(2026, 3, 1, 7), 91)}),
                 localMs(2026, 3, 1), dayEnd(2026, 3, 1));
    EXPECT_EQ(card.chart()->data().groups[7].rods[0].toY, 91);
}

// The text box of a bottom label as the chart turns it about its top centre.
QPainterPath turnedLabel(const w::ChartView& chart, const w::ChartView::BottomLabel& label,
                         double angle) {
    QFont font = chart.font();
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(label.text);
    QPainterPath box;
    box.addRect(QRectF(-width / 2, 0, width, metrics.height()));
    return QTransform().translate(label.x, 0).rotate(angle).map(box);
}

TEST(MonthChartsTest, TurnedDateLabelsAreThinnedUntilNeighboursNoLongerOverlap) {
    const struct {
        int width;
        QList<int> steps;  // the day steps allowed between neighbouring labels
    } cases[] = {{400, {2, 3}}, {1600, {1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        w::DwdDeviceHrMonthBarChart card(
            listOf<models::DwdDeviceStaticHeartData>({heart(localMs(2026, 12, 17, 8), 58)}),
            localMs(2026, 12, 1), dayEnd(2026, 12, 31));
        card.resize(c.width, 320);
        card.show();
        const w::BarChartView* chart = card.chart();
        const double angle = chart->data().bottom.angle;
        const auto labels = chart->bottomLabels();
        ASSERT_GE(labels.size(), 2);
        EXPECT_EQ(labels.first().text, "12-01 ");
        const int step = qRound(labels[1].value - labels[0].value);
        EXPECT_TRUE(c.steps.contains(step)) << step;
        for (qsizetype i = 1; i < labels.size(); ++i) {
            EXPECT_EQ(qRound(labels[i].value - labels[i - 1].value), step) << i;
            EXPECT_FALSE(turnedLabel(*chart, labels[i - 1], angle)
                             .intersects(turnedLabel(*chart, labels[i], angle)))
                << labels[i].text.toStdString();
        }
    }
}

TEST(MonthChartsTest, TheFirstDateReachesIntoTheCardsInsetInsteadOfBeingCut) {
    w::DwdDeviceHrMonthBarChart card(
        listOf<models::DwdDeviceStaticHeartData>({heart(localMs(2026, 12, 17, 8), 58)}),
        localMs(2026, 12, 1), dayEnd(2026, 12, 31));
    card.resize(400, 320);
    card.show();
    const w::BarChartView* chart = card.chart();
    // The bars stay 25 in from the card's edge.
    EXPECT_EQ(chart->mapTo(&card, chart->plotRect().topLeft().toPoint()).x(), 25);
    const auto labels = chart->bottomLabels();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.first().text, "12-01 ");
    const QRectF first =
        paintedLabelBox(*chart, chart->data().bottom, labels.first()).boundingRect();
    EXPECT_GE(first.left(), 0) << "the chart paints nothing left of its own edge";
}

TEST(MonthChartsTest, DatesLabelsAndTooltipsPerChart) {
    const qint64 start = localMs(2026, 3, 1);
    const qint64 end = dayEnd(2026, 3, 31);
    w::DwdDeviceHrMonthBarChart hr(
        listOf<models::DwdDeviceStaticHeartData>(
            {heart(localMs(2026, 3, 17, 8), 58), heart(localMs(2026, 3, 17, 9), 112)}),
        start, end);
    hr.resize(900, 320);
    hr.show();
    w::BarChartView* chart = hr.chart();
    ASSERT_EQ(chart->data().groups.size(), 31);
    EXPECT_EQ(tooltipOf(chart, 16), "58-112");
    EXPECT_EQ(tooltipOf(chart, 3), "0-0");
    EXPECT_EQ(chart->data().bottom.label(16), "03-17 ");
    // Groups spread over the full width: the first at the left edge, the last at the right.
    const QRectF plot = chart->plotRect();
    EXPECT_NEAR(chart->rodRect(0, 0).left(), plot.left(), 0.01);
    EXPECT_NEAR(chart->rodRect(30, 0).right(), plot.right(), 0.01);
    pointer(chart, QEvent::MouseMove, chart->rodRect(16, 0).center());
    EXPECT_EQ(hr.timeText(), "03/17");
    pointer(chart, QEvent::MouseButtonRelease, chart->rodRect(16, 0).center());
    EXPECT_EQ(hr.timeText(), "--");

    w::DwdDeviceHrvMonthBarChart hrvChart(
        listOf<models::DwdDeviceHrvData>({hrv(localMs(2026, 3, 2, 8), 43, 0)}), start, end);
    EXPECT_EQ(tooltipOf(hrvChart.chart(), 1), "43ms");
    EXPECT_EQ(tooltipOf(hrvChart.chart(), 2), "0ms");

    QStringList codes;
    for (int i = 0; i < 100; ++i) codes << "1";
    for (int i = 0; i < 200; ++i) codes << "2";
    for (int i = 0; i < 80; ++i) codes << "3";
    for (int i = 0; i < 20; ++i) codes << "5";
    w::DwdDeviceSleepMonthBarChart night(
        listOf<models::DwdDeviceSleepData>({sleep(localMs(2026, 3, 4, 23), codes.join(','))}),
        start, end);
    EXPECT_EQ(tooltipOf(night.chart(), 4), "6时40分");
    EXPECT_EQ(night.chart()->data().tooltipItem(4, 0)->color, QColor(0x00, 0xBC, 0xD4));
    EXPECT_EQ(tooltipOf(night.chart(), 5), "0时0分");
    EXPECT_FALSE(night.chart()->data().right.label);  // the sleep chart hides its values
}

TEST(MonthChartsTest, AnEmptyListShowsNoBarsButTheKeys) {
    w::DwdDeviceSleepMonthBarChart sleepChart;
    w::DwdDeviceHrvMonthBarChart hrvChart;
    EXPECT_TRUE(sleepChart.chart()->data().groups.isEmpty());
    EXPECT_FALSE(sleepChart.chart()->data().bottom.label);
    EXPECT_FALSE(hrvChart.chart()->data().grid.horizontal);
    for (const char* text : {"深睡", "浅睡", "快速眼动", "清醒"}) {
        EXPECT_TRUE(labelTexts(&sleepChart).contains(QString::fromUtf8(text))) << text;
    }
    for (const char* text : {"偏低:", "正常:", "良好:", "优秀:"}) {
        EXPECT_TRUE(labelTexts(&hrvChart).contains(QString::fromUtf8(text))) << text;
    }
}

TEST(BarChartViewTest, PackedGroupsNarrowerThanAPixelStillHitTheirOwnMinute) {
    w::BarChartData data;
    data.alignment = w::BarAlignment::Center;
    data.autoRange = true;
    for (int m = 0; m < 1440; ++m) {
        w::BarChartGroupData g;
        g.x = m;
        g.rods.append({0, 1, Qt::black, 1, 0, {}});
        data.groups.append(g);
    }
    w::BarChartView chart(data);
    chart.resize(740, 200);
    const QRectF plot = chart.plotRect();
    EXPECT_NEAR(chart.rodRect(0, 0).center().x(), plot.left() + plot.width() / 2880, 0.01);
    const QPointF probe = chart.rodRect(1000, 0).center();
    const w::ChartTouch touch = chart.hitTest(probe);
    EXPECT_NEAR(touch.group, 1000, 1);
    EXPECT_TRUE(chart.hitTest(QPointF(plot.left() - 30, probe.y())).isEmpty());

    QList<w::ChartTouchEvent> events;
    chart.setTouchCallback([&](w::ChartTouchEvent e, const w::ChartTouch&) { events.append(e); });
    pointer(&chart, QEvent::MouseMove, probe);
    pointer(&chart, QEvent::MouseButtonRelease, probe);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&chart, &leave);
    EXPECT_EQ(events,
              (QList<w::ChartTouchEvent>{w::ChartTouchEvent::Hover, w::ChartTouchEvent::Release,
                                         w::ChartTouchEvent::Exit}));
    EXPECT_TRUE(chart.touched().isEmpty());
}

}  // namespace
