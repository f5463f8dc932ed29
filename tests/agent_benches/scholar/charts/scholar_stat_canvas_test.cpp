#include "agent_benches/scholar/charts/scholar_stat_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <limits>

#include "framework/theme/theme_tokens.h"

namespace {

using agent_benches::ScholarBoxStats;
using agent_benches::ScholarCanvasChrome;
using agent_benches::ScholarCanvasPlot;
using agent_benches::ScholarChartSpec;
using agent_benches::scholarChartValueLabel;
using agent_benches::scholarNiceTicks;
using agent_benches::ScholarStatCanvasPainter;

QStringList labels(const QList<double>& ticks) {
    QStringList out;
    for (const double tick : ticks) out.append(scholarChartValueLabel(tick));
    return out;
}

TEST(ScholarChartMath, NiceTicksStartAtOrBelowTheMinimumWithRoundSteps) {
    struct Case {
        double min, max;
        QStringList expected;
    };
    const Case cases[] = {
        {0, 10, {"0", "2", "4", "6", "8", "10"}},
        {3, 97, {"0", "20", "40", "60", "80"}},
        {-7, 3, {"-8", "-6", "-4", "-2", "0", "2"}},
        {0, 12.5, {"0", "2.5", "5", "7.5", "10", "12.5"}},
        {0, 1, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
        {5, 5, {"5", "5"}},
        {9, 2, {"9", "2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labels(scholarNiceTicks(c.min, c.max)), c.expected) << c.min;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<double> refused = scholarNiceTicks(nan, 1);
    ASSERT_EQ(refused.size(), 2);
    EXPECT_TRUE(std::isnan(refused[0]));
}

TEST(ScholarChartMath, AStepBelowTheValuesResolutionStillEnds) {
    const auto start = std::chrono::steady_clock::now();
    const QList<double> ticks = scholarNiceTicks(1e17, 1e17 + 16);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_FALSE(ticks.isEmpty());
    EXPECT_LE(ticks.size(), agent_benches::kMaxNiceTicks);
    EXPECT_EQ(ticks.first(), 1e17);
    EXPECT_LE(ticks.last(), 1e17 + 16);
    EXPECT_LE(scholarNiceTicks(0, 5e-324).size(), agent_benches::kMaxNiceTicks);
}

TEST(ScholarChartMath, ValueLabelsAndBoxStatistics) {
    EXPECT_EQ(scholarChartValueLabel(100), "100");
    EXPECT_EQ(scholarChartValueLabel(2.5), "2.5");
    EXPECT_EQ(scholarChartValueLabel(1.0 / 3), "0.3333");
    EXPECT_EQ(scholarChartValueLabel(-0.00001), "0");

    ScholarBoxStats outlier{1, 2, 3, 4, 4, {100}};
    EXPECT_EQ(ScholarBoxStats::compute({100, 3, 1, 4, 2}), outlier);
    ScholarBoxStats plain{1, 1.75, 2.5, 3.25, 4, {}};
    EXPECT_EQ(ScholarBoxStats::compute({1, 2, 3, 4}), plain);
    ScholarBoxStats single{7, 7, 7, 7, 7, {}};
    EXPECT_EQ(ScholarBoxStats::compute({7}), single);
    EXPECT_EQ(ScholarBoxStats::quantile({}, 0.5), 0);
}

std::shared_ptr<ScholarChartSpec> spec(const char* unit = nullptr) {
    auto s = std::make_shared<ScholarChartSpec>();
    s->type = "bar";
    s->xAxis.label = "组别";
    s->yAxis.label = "收缩压";
    if (unit) s->yAxis.unit = QString::fromUtf8(unit);
    for (const char* name : {"A", "B"}) {
        agent_benches::ScholarChartSeries series;
        series.name = name;
        s->series.append(series);
    }
    return s;
}

std::shared_ptr<ScholarCanvasPlot> plotOf(decltype(ScholarCanvasPlot::data) data,
                                          std::shared_ptr<const ScholarChartSpec> s = spec()) {
    auto plot = std::make_shared<ScholarCanvasPlot>();
    plot->spec = std::move(s);
    plot->palette = {QColor(200, 0, 0), QColor(0, 0, 200)};
    plot->data = std::move(data);
    return plot;
}

ScholarCanvasChrome chrome(double fontSize = 12) {
    return {QColor(180, 180, 180), QColor(0, 160, 0), QColor(60, 60, 60), QColor(255, 255, 255),
            fontSize};
}

QImage render(const std::shared_ptr<ScholarCanvasPlot>& plot) {
    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ScholarStatCanvasPainter(plot, chrome()).paint(painter, image.size());
    return image;
}

TEST(ScholarStatCanvas, PlotRectangleTitlesAndSeriesColours) {
    EXPECT_EQ(ScholarStatCanvasPainter::plotRect({300, 200}), QRectF(52, 10, 234, 158));
    EXPECT_EQ(ScholarStatCanvasPainter::plotRect({40, 30}), QRectF(52, 10, 1, 1));
    EXPECT_EQ(plotOf({}, spec("mmHg"))->yAxisLabel(), QStringLiteral("收缩压（mmHg）"));
    EXPECT_EQ(plotOf({}, spec(""))->yAxisLabel(), QStringLiteral("收缩压（）"));
    EXPECT_EQ(plotOf({})->xAxisLabel(), QStringLiteral("组别"));
    const auto plot = plotOf({});
    EXPECT_EQ(plot->seriesColor(0), QColor(200, 0, 0));
    EXPECT_EQ(plot->seriesColor(5), QColor(0, 0, 200)) << "beyond the palette: its last colour";
}

TEST(ScholarStatCanvas, BarsLeaveAGapForAMissingValue) {
    agent_benches::ScholarChartBarPlot bars;
    bars.categories = {"早", "晚"};
    bars.seriesNames = {"A", "B"};
    bars.values = {{10.0, std::nullopt}, {std::nullopt, 20.0}};
    bars.whiskers = {{0.0, std::nullopt}, {std::nullopt, 0.0}};
    bars.maxValue = 20;
    const QImage image = render(plotOf(bars));
    EXPECT_EQ(image.pixelColor(97, 150), QColor(200, 0, 0));
    EXPECT_EQ(image.pixelColor(123, 150), QColor(Qt::white)) << "B has no value early";
    EXPECT_EQ(image.pixelColor(240, 150), QColor(0, 0, 200));
    EXPECT_EQ(image.pixelColor(97, 80), QColor(Qt::white)) << "A ends at 10 of 21.6";
}

TEST(ScholarStatCanvas, ASingleValueBoxLiesOnTheBottomAndForestsAlwaysShowZero) {
    const QImage box = render(plotOf(ScholarCanvasPlot::Boxes{ScholarBoxStats::compute({5})}));
    EXPECT_EQ(box.pixelColor(169, 167).red(), 200) << "median on the plot's bottom edge";

    const QImage forest = render(plotOf(ScholarCanvasPlot::Forest{{"A", 3, 2, 5}}));
    // Domain -0.501 … 5.501 over x 145.6 … 286: zero stands at about 157.3.
    const QColor zeroLine = forest.pixelColor(157, 40);
    EXPECT_GT(zeroLine.green(), zeroLine.red() + 40) << "the zero line in the axis colour";
    const double meanX = 145.6 + (3 + 0.501) / 6.002 * 140.4;
    EXPECT_EQ(forest.pixelColor(int(meanX), 89), QColor(200, 0, 0)) << "marker in the middle";
}

TEST(ScholarStatCanvas, OnlyAnotherSpecOrFontSizeRepaints) {
    const auto s = spec();
    const auto first = plotOf(ScholarCanvasPlot::Boxes{}, s);
    auto recoloured = std::make_shared<ScholarCanvasPlot>(*first);
    recoloured->palette = {QColor(1, 2, 3)};
    ScholarCanvasChrome dark = chrome();
    dark.gridColor = Qt::black;
    const ScholarStatCanvasPainter old(first, chrome());
    EXPECT_FALSE(ScholarStatCanvasPainter(recoloured, dark).shouldRepaint(old));
    EXPECT_TRUE(ScholarStatCanvasPainter(first, chrome(14)).shouldRepaint(old));
    EXPECT_TRUE(ScholarStatCanvasPainter(plotOf(ScholarCanvasPlot::Boxes{}, spec()), chrome())
                    .shouldRepaint(old));
}

}  // namespace
