#include "client/features/dashboard/record_lines_chart.h"

#include <gtest/gtest.h>

#include <QTest>

#include "framework/widgets/preview.h"
#include "support/pointer_move.h"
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    const auto& lines = chart.data().lines;
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].spots.size(), 7);
    EXPECT_EQ(lines[0].spots[1], QPointF(1, 7));
    EXPECT_EQ(lines[0].width, 4);
    EXPECT_EQ(lines[0].cap, Qt::RoundCap);
    EXPECT_TRUE(lines[0].isCurved);
    EXPECT_FALSE(lines[0].showDots);
    EXPECT_EQ(lines[0].color, QColor::fromRgbF(0x43 / 255.0, 0x8A / 255.0, 1.0, 0.6));
    EXPECT_EQ(lines[1].cap, Qt::SquareCap);
    EXPECT_TRUE(lines[1].showDots);

    // Hovering x = 1 touches both lines' points there; each tooltip line names its series.
    QTest::qWait(300);  // the spots move in over 250 ms
    testing_support::movePointerTo(&chart, chart.spotPoint(1, 1).toPoint());
    ASSERT_EQ(chart.touched().spots.size(), 2);
    QStringList shown;
    for (const auto& [line, spot] : chart.touched().spots) {
        shown << chart.data().tooltipItem(line, spot)->text;
    }
    EXPECT_EQ(shown, QStringList({QStringLiteral("问卷填答: 7"), QStringLiteral("卡片录入: 4")}));
    EXPECT_EQ(chart.tooltipLine(0, 7.8), QStringLiteral("问卷填答: 7"));

    chart.setFixedSize(900, 320);
    testing_support::savePreview(&chart, QStringLiteral("record_lines_chart"));
}

}  // namespace
