#include "agent_benches/scholar/charts/scholar_chart_spec_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "agent_benches/scholar/charts/scholar_chart_plots.h"
#include "framework/core/json/json.h"
#include "widgets/charts/core/chart_view.h"

namespace {

using agent_benches::ScholarChartPalette;
using agent_benches::ScholarChartSpec;
using agent_benches::scholarWhiskerHalfWidth;
using framework::Json;

// A spec of `type` over the series given as JSON, with the extra keys merged in.
std::shared_ptr<ScholarChartSpec> specOf(const char* type, const char* series,
                                         const char* extra = "{}") {
    Json j = Json::parse(R"({"title": " 血压 ", "xAxis": {"label": "组"},
                             "yAxis": {"label": "收缩压", "unit": "mmHg"}})");
    j["type"] = type;
    j["series"] = Json::parse(series);
    const Json more = Json::parse(extra);
    for (const auto& [key, value] : more.items()) j[key] = value;
    return std::make_shared<ScholarChartSpec>(ScholarChartSpec::fromJson(j));
}

const char* const kTwoSeries =
    R"([{"name": "A", "data": [{"x": "早", "y": 1}, {"x": "早", "y": 3}]},
                                    {"name": "B", "data": [{"x": "晚", "y": 2}]}])";

TEST(ScholarChartPlots, PalettesNeverCycle) {
    const auto neutral = ScholarChartPalette::resolved(QStringLiteral("neutral"));
    EXPECT_EQ(ScholarChartPalette::series(neutral, 3), QColor(0x2A78D6));
    const auto contrast = ScholarChartPalette::resolved(QStringLiteral("contrast"));
    EXPECT_EQ(ScholarChartPalette::series(contrast, 3), QColor(0x1BAF7A));
    EXPECT_EQ(ScholarChartPalette::resolved(QStringLiteral("other")).size(), 8);
    EXPECT_EQ(ScholarChartPalette::resolved(std::nullopt).first(), QColor(0x2A78D6));
}

TEST(ScholarChartPlots, ErrorBarHalfWidthsUseThePopulationDeviation) {
    EXPECT_NEAR(*scholarWhiskerHalfWidth({1, 2, 3}, "sd"), 0.8165, 1e-4);
    EXPECT_NEAR(*scholarWhiskerHalfWidth({1, 2, 3}, "se"), 0.4714, 1e-4);
    EXPECT_NEAR(*scholarWhiskerHalfWidth({1, 2, 3}, "ci95"), 0.9240, 1e-4);
    for (const char* kind : {"sd", "se", "ci95"})
        EXPECT_EQ(scholarWhiskerHalfWidth({4}, kind), 0.0);
    EXPECT_FALSE(scholarWhiskerHalfWidth({1, 2, 3}, std::nullopt));
    EXPECT_EQ(agent_benches::scholarTickInterval(0, 10), 2.0);
    EXPECT_EQ(agent_benches::scholarTickInterval(3, 3), 0.0) << "[3, 3]: the chart picks its own";
    EXPECT_FALSE(agent_benches::scholarTickInterval(std::nan(""), 1).value_or(0) > 0);
}

TEST(ScholarChartPlots, LinePointsAreGroupedSortedAndPadded) {
    const auto numeric = agent_benches::buildScholarLinePlot(*specOf(
        "line",
        R"([{"name": "A", "data": [{"x": 10, "y": 4}, {"x": 9, "y": 10}, {"x": 10.0, "y": 6}]}])"));
    EXPECT_TRUE(numeric.numericX);
    ASSERT_EQ(numeric.series.first().points.size(), 2);
    EXPECT_EQ(numeric.series.first().points[0].dx, 9);
    EXPECT_EQ(numeric.series.first().points[1].dx, 10);
    EXPECT_EQ(numeric.series.first().points[1].dy, 5) << "10 and 10.0 are one group";
    EXPECT_NEAR(numeric.minY, 4.6, 1e-9);
    EXPECT_NEAR(numeric.maxY, 10.4, 1e-9);

    const auto texts = agent_benches::buildScholarLinePlot(
        *specOf("line", R"([{"name": "A", "data": [{"x": "b", "y": 0.2}, {"x": "a", "y": 10}]}])"));
    EXPECT_FALSE(texts.numericX);
    EXPECT_EQ(texts.categories, (QStringList{"a", "b"}));
    EXPECT_EQ(texts.minY, 0) << "a padded range crossing 0 from above starts at 0";

    // A number and its text never share a group; -0 and 0 do.
    const auto mixed = agent_benches::buildScholarLinePlot(
        *specOf("line", R"([{"name": "A", "data": [{"x": 2, "y": 1}, {"x": "2", "y": 3},)"
                        R"( {"x": -0.0, "y": 5}, {"x": 0, "y": 7}, {"x": 2.0, "y": 3}]}])"));
    QList<double> means;
    for (const auto& point : mixed.series.first().points) means.append(point.dy);
    std::sort(means.begin(), means.end());
    EXPECT_EQ(means, (QList<double>{2, 3, 6}));
}

TEST(ScholarChartPlots, BarsForestsAndBoxes) {
    const auto bars = agent_benches::buildScholarBarPlot(*specOf("bar", kTwoSeries));
    EXPECT_EQ(bars.categories, (QStringList{"早", "晚"}));
    EXPECT_EQ(bars.values[0], (QList<std::optional<double>>{2.0, std::nullopt}));
    EXPECT_EQ(bars.values[1], (QList<std::optional<double>>{std::nullopt, 2.0}));
    EXPECT_EQ(bars.maxValue, 2);
    const auto numberAndText = agent_benches::buildScholarBarPlot(
        *specOf("bar", R"([{"name": "A", "data": [{"x": 2020, "y": 1}, {"x": "2020", "y": 3}]}])"));
    EXPECT_EQ(numberAndText.categories, QStringList{"2020"});

    const auto rows = agent_benches::buildScholarForestPlot(*specOf(
        "forest", R"([{"name": "A", "data": [{"x": 1, "y": 1}, {"x": 2, "y": 2}, {"x": 3, "y": 3}]},
                      {"name": "B", "data": [{"x": 1, "y": 4}]}])"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_NEAR(rows[0].high - rows[0].mean, 0.9240, 1e-4) << "95 % intervals by default";
    EXPECT_EQ(rows[1].low, 4);
    EXPECT_EQ(rows[1].high, 4);
    EXPECT_EQ(agent_benches::buildScholarBoxPlot(*specOf("box", kTwoSeries)).first().median, 2);
}

// The rows of the view's column, by what they are.
QStringList rowsOf(const agent_benches::ScholarChartSpecView& view) {
    QStringList rows;
    auto* column = qobject_cast<QVBoxLayout*>(view.layout());
    for (int i = 0; i < column->count(); ++i) {
        QWidget* widget = column->itemAt(i)->widget();
        if (!widget) continue;
        if (widget == view.chart()) {
            rows.append("chart");
        } else if (widget->objectName() == "scholarChartLegend") {
            rows.append("legend");
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            rows.append(label->text());
        }
    }
    return rows;
}

TEST(ScholarChartSpecView, EachKindGoesToItsChartAndTheUndrawnOnesToThePanel) {
    struct Case {
        const char* type;
        const char* extra;
        const char* drawnBy;
    };
    const Case cases[] = {
        {"bar", "{}", "widgets::BarChartView"},
        {"line", "{}", "widgets::LineChartView"},
        {"bar", R"({"errorBars": {"kind": "sd"}})", "agent_benches::ScholarStatCanvasView"},
        {"line", R"({"errorBars": {"kind": "se"}})", "agent_benches::ScholarStatCanvasView"},
        {"box", "{}", "agent_benches::ScholarStatCanvasView"},
        {"forest", "{}", "agent_benches::ScholarStatCanvasView"},
        {"scatter", "{}", "QFrame"},
        {"histogram", "{}", "QFrame"},
        {"pie", "{}", "QFrame"},
        {"heatmap", "{}", "QFrame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + c.extra);
        const agent_benches::ScholarChartSpecView view(specOf(c.type, kTwoSeries, c.extra));
        EXPECT_STREQ(view.chart()->metaObject()->className(), c.drawnBy);
    }
    const agent_benches::ScholarChartSpecView pie(specOf(
        "pie", kTwoSeries, R"({"footnote": "注脚", "sources": ["row/a.csv", "outputs/b.json"]})"));
    QStringList panelTexts;
    for (QLabel* label : pie.chart()->findChildren<QLabel*>())
        if (!label->text().isEmpty()) panelTexts.append(label->text());
    EXPECT_EQ(panelTexts, (QStringList{"「pie」图表类型暂不支持渲染",
                                       "规格数据完整保留，可保存到工作空间后用支持的工具查看。"}));
    EXPECT_EQ(rowsOf(pie), (QStringList{"血压", "legend", "chart", "注脚",
                                        "数据来源：row/a.csv；outputs/b.json"}));
}

TEST(ScholarChartSpecView, LegendPlacementAndFontSizes) {
    const char* oneSeries = R"([{"name": "A", "data": [{"x": 1, "y": 1}]}])";
    EXPECT_EQ(rowsOf(agent_benches::ScholarChartSpecView(
                  specOf("bar", oneSeries, R"({"legend": {"show": true}})"))),
              (QStringList{"血压", "chart"}));
    EXPECT_EQ(rowsOf(agent_benches::ScholarChartSpecView(
                  specOf("bar", kTwoSeries, R"({"legend": {"position": "top"},
                                          "annotations": [{"text": "显著"}]})"))),
              (QStringList{"血压", "chart", "legend", "※ 显著"}));
    EXPECT_EQ(rowsOf(agent_benches::ScholarChartSpecView(
                  specOf("bar", kTwoSeries, R"({"legend": {"show": false}})"))),
              (QStringList{"血压", "chart"}));

    const agent_benches::ScholarChartSpecView large(
        specOf("bar", kTwoSeries, R"({"style": {"minFontSize": 16}})"));
    EXPECT_EQ(large.findChild<QLabel*>("scholarChartTitle")->font().pixelSize(), 17);
    const agent_benches::ScholarChartSpecView plain(specOf("bar", kTwoSeries));
    EXPECT_EQ(plain.findChild<QLabel*>("scholarChartTitle")->font().pixelSize(), 14);
}

TEST(ScholarChartSpecView, PlainBarsKeepAZeroRodForAMissingCategory) {
    agent_benches::ScholarChartSpecView view(specOf("bar", kTwoSeries));
    view.resize(400, 300);
    view.show();
    auto* bars = qobject_cast<widgets::BarChartView*>(view.chart());
    ASSERT_TRUE(bars);
    const auto& groups = bars->data().groups;
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[1].rods[0].toY, 0) << "A has no 晚";
    EXPECT_EQ(groups[1].rods[1].toY, 2);
    EXPECT_TRUE(groups[0].rods[0].squareBottom);
    EXPECT_EQ(bars->data().maxY, 2 * 1.1);
    EXPECT_GE(groups[0].rods[0].width, 6);
    EXPECT_LE(groups[0].rods[0].width, 24);

    // Only the top corners are rounded.
    const QImage image = bars->grab().toImage();
    const QRectF rod = bars->rodRect(0, 0);
    const qreal dpr = image.devicePixelRatio();
    const auto at = [&](double x, double y) {
        return image.pixelColor(int(x * dpr), int(y * dpr));
    };
    EXPECT_EQ(at(rod.left() + 0.5, rod.bottom() - 0.5), QColor(0x2A78D6));
    EXPECT_NE(at(rod.left() + 0.5, rod.top() + 0.5), QColor(0x2A78D6));
}

}  // namespace
