#include "models/charts/chart_option.h"

#include <gtest/gtest.h>

#include "models/agent/decode_rows.h"

namespace {

using models_testing::written;
namespace m = models;

TEST(ChartOption, ReadsAndWritesItsRecords) {
    models_testing::expectRows({
        {"option", written<m::ChartOption>,
         R"({"series":[],"yAxis":{"type":"value"},"xAxis":{"type":"category","data":[]}})",
         R"({"xAxis":{"type":"category","data":[],"dataIds":[]},"yAxis":{"type":"value"},)"
         R"("series":[]})"},
        {"option without series", written<m::ChartOption>,
         R"({"yAxis":{"type":"value"},"xAxis":{"type":"category","data":[]}})", "TypeError:series"},
        {"option with a list as x axis", written<m::ChartOption>,
         R"({"xAxis":[],"yAxis":{"type":"value"},"series":[]})", "TypeError:xAxis"},
        {"option with a text series", written<m::ChartOption>,
         R"({"xAxis":{"type":"c","data":[]},"yAxis":{"type":"v"},"series":["s"]})",
         "TypeError:ChartOptionSeries"},
        {"x axis with ids truncated", written<m::ChartOptionXAxis>,
         R"({"type":"category","data":["a","b"],"dataIds":[1.9,-2.5]})",
         R"({"type":"category","data":["a","b"],"dataIds":[1,-2]})"},
        {"x axis with null ids", written<m::ChartOptionXAxis>,
         R"({"type":"category","data":[],"dataIds":null})",
         R"({"type":"category","data":[],"dataIds":[]})"},
        {"x axis with a number label", written<m::ChartOptionXAxis>,
         R"({"type":"category","data":["a",1]})", "TypeError:data"},
        {"x axis without labels", written<m::ChartOptionXAxis>, R"({"type":"category"})",
         "TypeError:data"},
        {"x axis with an id out of range", written<m::ChartOptionXAxis>,
         R"({"type":"category","data":[],"dataIds":[1e300]})", "TypeError:dataIds"},
        {"y axis without type", written<m::ChartOptionYAxis>, "{}", "TypeError:type"},
        {"series defaults", written<m::ChartOptionSeries>, R"({"data":[1,2.5],"type":"line"})",
         R"({"data":[1.0,2.5],"type":"line","title":"","color":1,"stack":false,"rods":[]})"},
        {"series with nulls", written<m::ChartOptionSeries>,
         R"({"data":[],"type":"bar","title":null,"color":null,"stack":null,"rods":null})",
         R"({"data":[],"type":"bar","title":"","color":1,"stack":false,"rods":[]})"},
        {"series with rods", written<m::ChartOptionSeries>,
         R"({"data":[3],"type":"bar","color":21.7,"stack":true,)"
         R"("rods":[[{"fromY":0,"toY":1.5,"title":"a"}],[]]})",
         R"({"data":[3.0],"type":"bar","title":"","color":21,"stack":true,)"
         R"("rods":[[{"fromY":0.0,"toY":1.5,"title":"a"}],[]]})"},
        {"series without data", written<m::ChartOptionSeries>, R"({"type":"line"})",
         "TypeError:data"},
        {"series with a text value", written<m::ChartOptionSeries>,
         R"({"data":["1"],"type":"line"})", "TypeError:data"},
        {"series without type", written<m::ChartOptionSeries>, R"({"data":[]})", "TypeError:type"},
        {"series with rods that are not lists of lists", written<m::ChartOptionSeries>,
         R"({"data":[],"type":"bar","rods":[{"fromY":0,"toY":1,"title":"a"}]})", "TypeError:rods"},
        {"segment without title", written<m::ChartRodStackItem>, R"({"fromY":0,"toY":1})",
         "TypeError:title"},
        {"segment with a text bound", written<m::ChartRodStackItem>,
         R"({"fromY":"0","toY":1,"title":"a"})", "TypeError:fromY"},
    });
}

}  // namespace

#include "models/charts/chart_color_pool.h"

namespace {

TEST(ChartColorPoolTest, SeriesColourIsThePoolEntryAtItsIndexModuloTwenty) {
    ASSERT_EQ(models::chartColorPool().size(), 20);
    EXPECT_EQ(models::chartColorPool().front(), QColor(0x71, 0x48, 0xEF));
    EXPECT_EQ(models::chartColorPool().back(), QColor(0x60, 0x7D, 0x8B));
    const struct {
        qint64 index;
        QColor color;
    } cases[] = {{0, QColor(0x71, 0x48, 0xEF)},  {3, QColor(0x66, 0xBB, 0x6A)},
                 {11, QColor(0x66, 0xBB, 0x6A)}, {20, QColor(0x71, 0x48, 0xEF)},
                 {41, QColor(0x1E, 0x88, 0xE5)}, {-1, QColor(0x60, 0x7D, 0x8B)}};
    for (const auto& c : cases) {
        models::ChartOptionSeries series;
        series.color = c.index;
        EXPECT_EQ(series.chartColor(), c.color) << c.index;
    }
}

}  // namespace

namespace {

m::ChartOptionSeries series(QString title, QList<double> data) {
    m::ChartOptionSeries s;
    s.type = QStringLiteral("bar");
    s.title = std::move(title);
    s.data = std::move(data);
    return s;
}

TEST(ChartKeyTest, JoinsLabelsTitlesAndShortestValues) {
    const struct {
        const char* name;
        QList<QString> labels;
        QList<m::ChartOptionSeries> series;
        QString key;
    } cases[] = {
        {"example", {"a", "b"}, {series("s", {1, 2.5})}, "a,bs1.0,2.5"},
        {"no separators between series",
         {"x"},
         {series("p", {12}), series("q", {-3, 0.1})},
         "xp12.0q-3.0,0.1"},
        {"empty title and no values add nothing", {"a"}, {series("", {}), series("t", {})}, "at"},
        {"no labels give an empty start", {}, {series("", {1e21, 1.5e-7})}, "1e+21,1.5e-07"},
        {"shortest round trip",
         {},
         {series("", {0.30000000000000004, 1.0 / 3})},
         "0.30000000000000004,0.3333333333333333"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m::ChartOptionSeries::generateChartKey(c.series, c.labels), c.key) << c.name;
    }
}

TEST(ChartKeyTest, ColoursFollowTheKeyInEveryRunAndAreKept) {
    const QList<QString> labels{"a", "b"};
    QList<m::ChartOptionSeries> first{series("s", {1, 2.5}), series("t", {3, 4}),
                                      series("u", {5, 6})};
    // A key's shuffle is fixed: these colours hold in every run on every machine.
    const QList<m::ChartOptionSeries> single{series("s", {1, 2.5})};
    m::ChartOptionSeries::assignChartColors(single, labels);
    EXPECT_EQ(single[0].chartColor(), QColor(0xFD, 0xD8, 0x35));

    m::ChartOptionSeries::assignChartColors(first, labels);
    QList<m::ChartOptionSeries> again{series("s", {1, 2.5}), series("t", {3, 4}),
                                      series("u", {5, 6})};
    m::ChartOptionSeries::assignChartColors(again, labels);
    for (qsizetype i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].chartColor(), again[i].chartColor()) << i;
        EXPECT_TRUE(m::chartColorPool().contains(first[i].chartColor()));
    }
    // The colour is no part of the value.
    EXPECT_EQ(first[0], series("s", {1, 2.5}));

    QList<m::ChartOptionSeries> many;
    for (int i = 0; i < 22; ++i) many.append(series(QString::number(i), {double(i)}));
    m::ChartOptionSeries::assignChartColors(many, {});
    EXPECT_EQ(many[20].chartColor(), many[0].chartColor());
    EXPECT_EQ(many[21].chartColor(), many[1].chartColor());
    QList<QColor> firstTwenty;
    for (int i = 0; i < 20; ++i) firstTwenty.append(many[i].chartColor());
    for (const QColor& c : m::chartColorPool()) EXPECT_TRUE(firstTwenty.contains(c));
}

TEST(ChartKeyTest, AnAssignedColourReplacesThePoolIndexOnlyUntilRead) {
    m::ChartOptionSeries s = series("s", {1, 2.5});
    const QColor initial = s.chartColor();  // index 1 of the pool
    EXPECT_EQ(initial, QColor(0x1E, 0x88, 0xE5));
    s.color = 5;
    EXPECT_EQ(s.chartColor(), initial);  // set on the first read
    const QList<m::ChartOptionSeries> list{s};
    m::ChartOptionSeries::assignChartColors(list, {"a", "b"});
    EXPECT_EQ(list[0].chartColor(), QColor(0xFD, 0xD8, 0x35));
    m::ChartOptionSeries::assignChartColors({}, {"a"});  // nothing to assign, nothing fails
}

}  // namespace
