#include "client/features/dashboard/record_lines_chart.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSplineSeries>
#include <QTest>

#include "framework/widgets/preview.h"
#include "support/print_to.h"

namespace {

using client::RecordLinesChart;
using models::CountLineItem;

QList<CountLineItem> week(const QList<int>& counts, const QString& month = "06") {
    QList<CountLineItem> items;
    for (int i = 0; i < counts.size(); ++i) {
        items.append({.index = i,
                      .date = month + QStringLiteral("-%1").arg(i + 1, 2, 10, QChar('0')),
                      .count = counts[i]});
    }
    return items;
}

RecordLinesChart chartOf(QList<CountLineItem> first, QList<CountLineItem> second) {
    return RecordLinesChart(std::move(first), std::move(second), QStringLiteral("问卷填答"),
                            QStringLiteral("卡片录入"));
}

TEST(RecordLinesChart, YRangeAndLabelsFollowTheLargestCount) {
    struct Case {
        QList<int> first, second;
        double yMax;
        QStringList labels;
    };
    const Case cases[] = {
        {{0, 3, 1, 0, 2, 1, 0}, {1, 12, 0, 0, 4, 2, 1}, 17, {"0", "5", "10", "15"}},
        {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, 5, {"0", "5"}},
        {{}, {}, 5, {"0", "5"}},
        {{10, 0, 0, 0, 0, 0, 0}, {}, 15, {"0", "5", "10", "15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yMax);
        const RecordLinesChart chart = chartOf(week(c.first), week(c.second));
        EXPECT_EQ(chart.yMax(), c.yMax);
        EXPECT_EQ(chart.leftLabels(), c.labels);
    }
    EXPECT_EQ(RecordLinesChart::leftTitle(10.9), "10");
    EXPECT_EQ(RecordLinesChart::leftTitle(11), "");
}

TEST(RecordLinesChart, BottomLabelsComeFromTheFirstSeriesByPosition) {
    const RecordLinesChart chart =
        chartOf(week({1, 2, 3, 4, 5, 6, 7}, "06"), week({7, 6, 5, 4, 3, 2, 1}, "09"));
    EXPECT_EQ(chart.bottomTitle(2), "06-03");
    EXPECT_EQ(chart.bottomLabels(),
              QStringList({"06-01", "06-02", "06-03", "06-04", "06-05", "06-06", "06-07"}));

    // A short first series leaves the later positions blank instead of reading past its end.
    const RecordLinesChart shortFirst = chartOf(week({1, 2}), week({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(shortFirst.bottomTitle(1), "06-02");
    EXPECT_EQ(shortFirst.bottomTitle(2), "");
    EXPECT_EQ(shortFirst.bottomTitle(6), "");
    EXPECT_EQ(shortFirst.bottomLabels().size(), 7);
}

TEST(RecordLinesChart, SeriesStylesAndTooltipsNameTheirSeries) {
    RecordLinesChart chart = chartOf(week({0, 7, 1, 0, 2, 1, 0}), week({1, 4, 0, 0, 4, 2, 1}));
    chart.resize(900, 320);
    chart.show();
    const auto series = chart.series();
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(series[0]->count(), 7);
    EXPECT_EQ(series[0]->at(1), QPointF(1, 7));
    EXPECT_EQ(series[0]->pen().width(), 4);
    EXPECT_EQ(series[0]->pen().capStyle(), Qt::RoundCap);
    EXPECT_FALSE(series[0]->pointsVisible());
    EXPECT_EQ(series[0]->pen().color(), QColor::fromRgbF(0x43 / 255.0, 0x8A / 255.0, 1.0, 0.6));
    EXPECT_EQ(series[1]->pen().capStyle(), Qt::SquareCap);
    EXPECT_TRUE(series[1]->pointsVisible());

    Q_EMIT series[1]->hovered(QPointF(1, 4), true);
    EXPECT_TRUE(chart.tooltip()->isVisible());
    EXPECT_EQ(chart.tooltip()->text(), QStringLiteral("卡片录入: 4"));
    Q_EMIT series[0]->hovered(QPointF(1, 7.8), true);
    EXPECT_EQ(chart.tooltip()->text(), QStringLiteral("问卷填答: 7"));
    Q_EMIT series[0]->hovered(QPointF(1, 7.8), false);
    EXPECT_FALSE(chart.tooltip()->isVisible());

    chart.setFixedSize(900, 320);
    QTest::qWait(400);  // the series animate in over 250 ms
    testing_support::savePreview(&chart, QStringLiteral("record_lines_chart"));
}

}  // namespace
