#include "agent_benches/scholar/charts/scholar_chart_spec.h"

#include <QRegularExpression>
#include <initializer_list>
#include <string_view>

#include "framework/utils/unicode_text.h"

namespace agent_benches {

namespace {

using framework::Json;

// The value of `key`, or nullptr when it is absent or null.
const Json* chartMember(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

void requireOnlyKeys(const Json& object, std::initializer_list<std::string_view> keys,
                     const char* code) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool listed = false;
        for (std::string_view key : keys) listed = listed || it.key() == key;
        if (!listed) throw ScholarFormatError(code);
    }
}

QString chartText(const Json& value) {
    return framework::json::utf8Text(value.get_ref<const std::string&>());
}

// A string that is not blank after trimming, else `code`.
QString nonBlankText(const Json* value, const char* code) {
    if (!value || !value->is_string()) throw ScholarFormatError(code);
    QString text = chartText(*value);
    if (framework::isUnicodeBlank(text)) throw ScholarFormatError(code);
    return text;
}

std::optional<QString> optionalChartText(const Json* value, const char* code) {
    if (!value) return std::nullopt;
    if (!value->is_string()) throw ScholarFormatError(code);
    return chartText(*value);
}

std::optional<QString> optionalChoice(const Json* value, std::initializer_list<const char*> choices,
                                      const char* code) {
    std::optional<QString> text = optionalChartText(value, code);
    if (!text) return text;
    for (const char* choice : choices) {
        if (*text == QLatin1String(choice)) return text;
    }
    throw ScholarFormatError(code);
}

ScholarChartAxis chartAxis(const Json* value) {
    if (!value || !value->is_object()) throw ScholarFormatError("scholar.chart.axis_invalid");
    return ScholarChartAxis::fromJson(*value);
}

template <class T>
QList<T> chartList(const Json& array, const char* elementCode) {
    QList<T> out;
    out.reserve(qsizetype(array.size()));
    for (const Json& element : array) {
        if (!element.is_object()) throw ScholarFormatError(elementCode);
        out.append(T::fromJson(element));
    }
    return out;
}

bool isChartKind(const QString& type) {
    for (const char* kind :
         {"bar", "line", "scatter", "box", "histogram", "pie", "heatmap", "forest"}) {
        if (type == QLatin1String(kind)) return true;
    }
    return false;
}

}  // namespace

ScholarChartAxis ScholarChartAxis::fromJson(const Json& j) {
    constexpr const char* code = "scholar.chart.axis_invalid";
    if (!j.is_object()) throw ScholarFormatError(code);
    requireOnlyKeys(j, {"label", "unit"}, code);
    ScholarChartAxis axis;
    axis.label = nonBlankText(chartMember(j, "label"), code);
    axis.unit = optionalChartText(chartMember(j, "unit"), code);
    return axis;
}

ScholarChartDataPoint ScholarChartDataPoint::fromJson(const Json& j) {
    constexpr const char* code = "scholar.chart.data_invalid";
    if (!j.is_object()) throw ScholarFormatError(code);
    requireOnlyKeys(j, {"x", "y", "label"}, code);
    ScholarChartDataPoint point;
    const Json* x = chartMember(j, "x");
    if (!x || !(x->is_number() || x->is_string())) throw ScholarFormatError(code);
    point.x = *x;
    const Json* y = chartMember(j, "y");
    if (!y || !y->is_number()) throw ScholarFormatError(code);
    point.y = y->get<double>();
    point.label = optionalChartText(chartMember(j, "label"), code);
    return point;
}

ScholarChartSeries ScholarChartSeries::fromJson(const Json& j) {
    constexpr const char* code = "scholar.chart.series_invalid";
    if (!j.is_object()) throw ScholarFormatError(code);
    requireOnlyKeys(j, {"name", "data"}, code);
    ScholarChartSeries series;
    series.name = nonBlankText(chartMember(j, "name"), code);
    const Json* data = chartMember(j, "data");
    if (!data || !data->is_array() || data->empty()) {
        throw ScholarFormatError("scholar.chart.data_invalid");
    }
    series.data = chartList<ScholarChartDataPoint>(*data, "scholar.chart.data_invalid");
    return series;
}

ScholarChartLegend ScholarChartLegend::fromJson(const Json& j) {
    constexpr const char* code = "scholar.chart.legend_invalid";
    if (!j.is_object()) throw ScholarFormatError(code);
    requireOnlyKeys(j, {"show", "position"}, code);
    ScholarChartLegend legend;
    if (const Json* show = chartMember(j, "show")) {
        if (!show->is_boolean()) throw ScholarFormatError(code);
        legend.show = show->get<bool>();
    }
    legend.position =
        optionalChoice(chartMember(j, "position"), {"top", "bottom", "left", "right"}, code);
    return legend;
}

ScholarChartAnnotation ScholarChartAnnotation::fromJson(const Json& j) {
    constexpr const char* code = "scholar.chart.annotations_invalid";
    if (!j.is_object()) throw ScholarFormatError(code);
    requireOnlyKeys(j, {"text", "seriesName", "x", "y"}, code);
    ScholarChartAnnotation annotation;
    annotation.text = nonBlankText(chartMember(j, "text"), code);
    optionalChartText(chartMember(j, "seriesName"), code);
    const Json* x = chartMember(j, "x");
    if (x && !(x->is_number() || x->is_string())) throw ScholarFormatError(code);
    const Json* y = chartMember(j, "y");
    if (y && !y->is_number()) throw ScholarFormatError(code);
    return annotation;
}

ScholarChartStyle ScholarChartStyle::fromJson(const Json& j) {
    constexpr const char* code = "scholar.chart.style_invalid";
    if (!j.is_object()) throw ScholarFormatError(code);
    requireOnlyKeys(j, {"palette", "minFontSize", "showGrid"}, code);
    ScholarChartStyle style;
    style.palette = optionalChoice(chartMember(j, "palette"),
                                   {"neutral", "primary", "contrast", "semantic"}, code);
    if (const Json* size = chartMember(j, "minFontSize")) {
        if (!size->is_number() || size->get<double>() < 12) throw ScholarFormatError(code);
        style.minFontSize = size->get<double>();
    }
    const Json* grid = chartMember(j, "showGrid");
    if (grid && !grid->is_boolean()) throw ScholarFormatError(code);
    return style;
}

ScholarChartSpec ScholarChartSpec::parse(const QByteArray& text) {
    const std::optional<Json> json = framework::json::tryParse(text);
    if (!json) throw ScholarFormatError("scholar.chart.content_not_json");
    return fromJson(*json);
}

ScholarChartSpec ScholarChartSpec::fromJson(const Json& j) {
    if (!j.is_object()) throw ScholarFormatError("scholar.chart.content_not_object");
    requireOnlyKeys(j,
                    {"type", "title", "xAxis", "yAxis", "series", "legend", "errorBars",
                     "annotations", "footnote", "sources", "style"},
                    "scholar.chart.unknown_field");
    ScholarChartSpec spec;
    const Json* type = chartMember(j, "type");
    if (!type || !type->is_string() || !isChartKind(chartText(*type))) {
        throw ScholarFormatError("scholar.chart.type_unknown");
    }
    spec.type = chartText(*type);
    spec.title = framework::unicodeTrimmed(
        nonBlankText(chartMember(j, "title"), "scholar.chart.title_invalid"));
    spec.xAxis = chartAxis(chartMember(j, "xAxis"));
    spec.yAxis = chartAxis(chartMember(j, "yAxis"));

    const Json* series = chartMember(j, "series");
    if (!series || !series->is_array() || series->empty()) {
        throw ScholarFormatError("scholar.chart.series_invalid");
    }
    spec.series = chartList<ScholarChartSeries>(*series, "scholar.chart.series_invalid");

    if (const Json* legend = chartMember(j, "legend")) {
        spec.legend = ScholarChartLegend::fromJson(*legend);
    }
    if (const Json* bars = chartMember(j, "errorBars")) {
        const Json* kind =
            bars->is_object() && bars->size() == 1 ? chartMember(*bars, "kind") : nullptr;
        spec.errorBarKind =
            optionalChoice(kind, {"sd", "se", "ci95"}, "scholar.chart.error_bars_invalid");
        if (!spec.errorBarKind) throw ScholarFormatError("scholar.chart.error_bars_invalid");
    }
    if (const Json* annotations = chartMember(j, "annotations")) {
        if (!annotations->is_array()) {
            throw ScholarFormatError("scholar.chart.annotations_invalid");
        }
        spec.annotations =
            chartList<ScholarChartAnnotation>(*annotations, "scholar.chart.annotations_invalid");
    }
    spec.footnote = optionalChartText(chartMember(j, "footnote"), "scholar.chart.footnote_invalid");
    if (const Json* sources = chartMember(j, "sources")) {
        static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
            QStringLiteral("(row|processed|archive|outputs|knowledge)/[^\\r\\n]+")));
        if (!sources->is_array() || sources->empty()) {
            throw ScholarFormatError("scholar.chart.sources_invalid");
        }
        for (const Json& source : *sources) {
            if (!source.is_string() || !pattern.match(chartText(source)).hasMatch()) {
                throw ScholarFormatError("scholar.chart.sources_invalid");
            }
            spec.sources.append(chartText(source));
        }
    }
    if (const Json* style = chartMember(j, "style"))
        spec.style = ScholarChartStyle::fromJson(*style);
    return spec;
}

}  // namespace agent_benches
