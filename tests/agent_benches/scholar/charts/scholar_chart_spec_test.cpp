#include "agent_benches/scholar/charts/scholar_chart_spec.h"

#include <gtest/gtest.h>

namespace agent_benches {
namespace {

using framework::Json;

Json validSpec() {
    return Json::parse(R"({
        "type": "bar", "title": "  心率  ",
        "xAxis": {"label": "日期"}, "yAxis": {"label": "bpm", "unit": ""},
        "series": [{"name": "A组", "data": [{"x": 2020, "y": 1}, {"x": "2020", "y": 2.5,
                                                                  "label": "峰值"}]}],
        "legend": {"show": true, "position": "top"},
        "errorBars": {"kind": "ci95"},
        "annotations": [{"text": "注", "seriesName": "A组", "x": 1, "y": 2}],
        "footnote": "",
        "sources": ["outputs/charts/a.json", "row/2_组/5/20260309-row-heart/data.csv"],
        "style": {"palette": "neutral", "minFontSize": 12, "showGrid": false}
    })");
}

QString chartCodeOf(const Json& j) {
    try {
        ScholarChartSpec::fromJson(j);
    } catch (const ScholarFormatError& e) {
        return e.code();
    }
    return QStringLiteral("accepted");
}

TEST(ScholarChartSpec, ReadsAValidDocument) {
    const ScholarChartSpec spec =
        ScholarChartSpec::parse(QByteArray::fromStdString(validSpec().dump()));
    EXPECT_EQ(spec.title, QStringLiteral("心率"));
    EXPECT_EQ(spec.yAxis.unit, QString(""));
    EXPECT_FALSE(spec.xAxis.unit);
    ASSERT_EQ(spec.series.size(), 1);
    EXPECT_TRUE(spec.series[0].data[0].x.is_number_integer());
    EXPECT_TRUE(spec.series[0].data[1].x.is_string());
    EXPECT_EQ(spec.series[0].data[1].y, 2.5);
    EXPECT_EQ(spec.errorBarKind, "ci95");
    EXPECT_EQ(spec.annotations.size(), 1);
    EXPECT_EQ(spec.footnote, "");
    EXPECT_EQ(spec.sources.size(), 2);
    ASSERT_TRUE(spec.style && spec.style->minFontSize);
    EXPECT_EQ(*spec.style->minFontSize, 12.0);

    Json bare = validSpec();
    for (const char* key : {"legend", "errorBars", "annotations", "footnote", "sources", "style"}) {
        bare.erase(key);
    }
    bare["legend"] = nullptr;  // null counts as absent
    const ScholarChartSpec minimal = ScholarChartSpec::fromJson(bare);
    EXPECT_TRUE(minimal.sources.isEmpty());
    EXPECT_FALSE(minimal.legend);
    EXPECT_FALSE(minimal.errorBarKind);
    for (const char* kind : {"scatter", "histogram", "pie", "heatmap", "box", "forest", "line"}) {
        bare["type"] = kind;
        EXPECT_EQ(chartCodeOf(bare), "accepted") << kind;
    }
}

TEST(ScholarChartSpec, EachFaultHasItsCodeAndTheEarliestCheckWins) {
    struct Case {
        const char* pointer;  // where the fault goes, a JSON pointer
        Json value;
        const char* code;
    };
    const Json removed = Json("<removed>");
    const Case cases[] = {
        {"/extra", 1, "scholar.chart.unknown_field"},
        {"/type", "Bar", "scholar.chart.type_unknown"},
        {"/type", removed, "scholar.chart.type_unknown"},
        {"/title", "  ", "scholar.chart.title_invalid"},
        {"/title", QString(QChar(0xFEFF)).toStdString(), "scholar.chart.title_invalid"},
        {"/xAxis", "x", "scholar.chart.axis_invalid"},
        {"/yAxis/unit", 3, "scholar.chart.axis_invalid"},
        {"/yAxis/extra", 3, "scholar.chart.axis_invalid"},
        {"/series", Json::array(), "scholar.chart.series_invalid"},
        {"/series/0/extra", 1, "scholar.chart.series_invalid"},
        {"/series/0/name", " ", "scholar.chart.series_invalid"},
        {"/series/0/data", Json::array(), "scholar.chart.data_invalid"},
        {"/series/0/data/0/extra", 1, "scholar.chart.data_invalid"},
        {"/series/0/data/0/y", "1", "scholar.chart.data_invalid"},
        {"/series/0/data/0/y", removed, "scholar.chart.data_invalid"},
        {"/series/0/data/0/x", true, "scholar.chart.data_invalid"},
        {"/legend/extra", 1, "scholar.chart.legend_invalid"},
        {"/legend/position", "middle", "scholar.chart.legend_invalid"},
        {"/errorBars/extra", 1, "scholar.chart.error_bars_invalid"},
        {"/errorBars/kind", 1, "scholar.chart.error_bars_invalid"},
        {"/errorBars", Json::object(), "scholar.chart.error_bars_invalid"},
        {"/annotations", Json::object(), "scholar.chart.annotations_invalid"},
        {"/annotations/0/y", "2", "scholar.chart.annotations_invalid"},
        {"/footnote", 1, "scholar.chart.footnote_invalid"},
        {"/sources", Json::array(), "scholar.chart.sources_invalid"},
        {"/sources/0", "data/a.csv", "scholar.chart.sources_invalid"},
        {"/sources/0", "/row/a.csv", "scholar.chart.sources_invalid"},
        {"/sources/0", "row/", "scholar.chart.sources_invalid"},
        {"/sources/0", "row/a\nb", "scholar.chart.sources_invalid"},
        {"/style/minFontSize", 11.5, "scholar.chart.style_invalid"},
        {"/style/palette", "pastel", "scholar.chart.style_invalid"},
        {"/style/showGrid", "yes", "scholar.chart.style_invalid"},
    };
    for (const Case& c : cases) {
        Json j = validSpec();
        const Json::json_pointer at(c.pointer);
        if (c.value == removed) {
            j[at.parent_pointer()].erase(at.back());
        } else {
            j[at] = c.value;
        }
        EXPECT_EQ(chartCodeOf(j), c.code) << c.pointer;
    }
    Json twoFaults = validSpec();
    twoFaults["title"] = "";
    twoFaults["series"] = 3;
    EXPECT_EQ(chartCodeOf(twoFaults), "scholar.chart.title_invalid");
    for (const auto& [text, code] : {std::pair{"[1]", "scholar.chart.content_not_object"},
                                     std::pair{"{\"type\":", "scholar.chart.content_not_json"}}) {
        try {
            ScholarChartSpec::parse(text);
            ADD_FAILURE() << text;
        } catch (const ScholarFormatError& e) {
            EXPECT_EQ(e.code(), code);
        }
    }
}

}  // namespace
}  // namespace agent_benches
