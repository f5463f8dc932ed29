#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "agent_benches/scholar/common/scholar_exception.h"
#include "framework/core/json/json.h"

namespace agent_benches {

// The readers below accept exactly their listed keys (an explicit null counts as absent) and
// throw ScholarFormatError with the "scholar.chart." code of the first failing check.

struct ScholarChartAxis {
    QString label;  // not blank, kept untrimmed
    std::optional<QString> unit;

    static ScholarChartAxis fromJson(const framework::Json& j);
    bool operator==(const ScholarChartAxis&) const = default;
};

struct ScholarChartDataPoint {
    framework::Json x;  // a number (integer or real) or a text, as decoded
    double y = 0;
    std::optional<QString> label;

    static ScholarChartDataPoint fromJson(const framework::Json& j);
    bool operator==(const ScholarChartDataPoint&) const = default;
};

struct ScholarChartSeries {
    QString name;                       // not blank, kept untrimmed
    QList<ScholarChartDataPoint> data;  // at least one

    static ScholarChartSeries fromJson(const framework::Json& j);
    bool operator==(const ScholarChartSeries&) const = default;
};

struct ScholarChartLegend {
    std::optional<bool> show;
    std::optional<QString> position;  // "top", "bottom", "left" or "right"

    static ScholarChartLegend fromJson(const framework::Json& j);
    bool operator==(const ScholarChartLegend&) const = default;
};

// An annotation's "seriesName", "x" and "y" are checked but not kept.
struct ScholarChartAnnotation {
    QString text;

    static ScholarChartAnnotation fromJson(const framework::Json& j);
    bool operator==(const ScholarChartAnnotation&) const = default;
};

// "showGrid" is checked but not kept: drawing never depends on it.
struct ScholarChartStyle {
    std::optional<QString> palette;     // "neutral", "primary", "contrast" or "semantic"
    std::optional<double> minFontSize;  // at least 12

    static ScholarChartStyle fromJson(const framework::Json& j);
    bool operator==(const ScholarChartStyle&) const = default;
};

// The chart description the research agents deliver. Only ever read, never written: the
// document text stays the stored form.
struct ScholarChartSpec {
    QString type;   // bar, line, scatter, box, histogram, pie, heatmap or forest
    QString title;  // trimmed, never empty
    ScholarChartAxis xAxis;
    ScholarChartAxis yAxis;
    QList<ScholarChartSeries> series;  // at least one
    std::optional<ScholarChartLegend> legend;
    std::optional<QString> errorBarKind;  // "sd", "se" or "ci95"
    QList<ScholarChartAnnotation> annotations;
    std::optional<QString> footnote;
    QStringList sources;  // workspace paths below row, processed, archive, outputs or knowledge
    std::optional<ScholarChartStyle> style;

    // Also "scholar.chart.content_not_json" and "scholar.chart.content_not_object".
    static ScholarChartSpec parse(const QByteArray& text);
    static ScholarChartSpec fromJson(const framework::Json& j);
    bool operator==(const ScholarChartSpec&) const = default;
};

}  // namespace agent_benches
