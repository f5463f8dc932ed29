#include "agent_benches/scholar/charts/scholar_chart_plots.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core/json/value_text.h"

namespace agent_benches {

namespace {

using framework::Json;

double meanOf(const QList<double>& values) {
    if (values.isEmpty()) return 0;
    double sum = 0;
    for (const double value : values) sum += value;
    return sum / double(values.size());
}

// Points of one series grouped by x in order of first appearance; 2 and 2.0 are one group.
struct XGroup {
    Json x;
    QList<double> ys;
};

// Groups found by their x's number or text: a series of distinct x values (a time series) would
// otherwise compare every point with every group before it.
QList<XGroup> groupsByX(const ScholarChartSeries& series) {
    QList<XGroup> groups;
    QHash<double, qsizetype> byNumber;
    QHash<QString, qsizetype> byText;
    // The group of `key` in `index`, made when it is new.
    const auto groupOf = [&groups](auto& index, const auto& key, const Json& x) {
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.insert(key, groups.size());
            groups.append(XGroup{x, {}});
        }
        return *it;
    };
    for (const ScholarChartDataPoint& point : series.data) {
        if (point.x.is_number()) {
            const double v = point.x.get<double>();
            // -0 is 0: one group, one hash key.
            groups[groupOf(byNumber, v == 0 ? 0.0 : v, point.x)].ys.append(point.y);
        } else if (point.x.is_string()) {
            const QString text = QString::fromStdString(point.x.get<std::string>());
            groups[groupOf(byText, text, point.x)].ys.append(point.y);
        } else {
            groups.append(XGroup{point.x, {point.y}});
        }
    }
    return groups;
}

bool xBefore(const XGroup& a, const XGroup& b) {
    if (a.x.is_number() && b.x.is_number()) return a.x.get<double>() < b.x.get<double>();
    return framework::json::valueText(a.x) < framework::json::valueText(b.x);
}

bool hasErrorBars(const ScholarChartSpec& spec) { return spec.errorBarKind.has_value(); }

}  // namespace

double scholarChartBaseFontSize(const ScholarChartSpec& spec) {
    const double size = spec.style && spec.style->minFontSize ? *spec.style->minFontSize : 12;
    return std::max(size, 12.0);
}

std::optional<double> scholarWhiskerHalfWidth(const QList<double>& values,
                                              const std::optional<QString>& kind) {
    if (!kind) return std::nullopt;
    const auto n = double(values.size());
    if (values.size() < 2) return 0.0;
    const double mean = meanOf(values);
    double squares = 0;
    for (const double value : values) squares += (value - mean) * (value - mean);
    const double sd = std::sqrt(squares / n);
    if (*kind == QLatin1String("sd")) return sd;
    if (*kind == QLatin1String("se")) return sd / std::sqrt(n);
    if (*kind == QLatin1String("ci95")) return 1.96 * sd / std::sqrt(n);
    return std::nullopt;
}

std::optional<double> scholarTickInterval(double min, double max) {
    const QList<double> ticks = scholarNiceTicks(min, max);
    if (ticks.size() < 2) return std::nullopt;
    return ticks[1] - ticks[0];
}

ScholarChartLinePlot buildScholarLinePlot(const ScholarChartSpec& spec) {
    ScholarChartLinePlot plot;
    plot.numericX = std::all_of(spec.series.begin(), spec.series.end(), [](const auto& s) {
        return std::all_of(s.data.begin(), s.data.end(),
                           [](const ScholarChartDataPoint& p) { return p.x.is_number(); });
    });
    QHash<QString, int> categoryIndex;
    constexpr double inf = std::numeric_limits<double>::infinity();
    double minX = inf, maxX = -inf, lowest = inf, highest = -inf;
    for (const ScholarChartSeries& series : spec.series) {
        QList<XGroup> groups = groupsByX(series);
        std::stable_sort(groups.begin(), groups.end(), xBefore);
        ScholarCanvasPointSeries points;
        points.name = series.name;
        for (const XGroup& group : groups) {
            double position = 0;
            if (group.x.is_number()) {
                position = group.x.get<double>();
            } else {
                const QString text = framework::json::valueText(group.x);
                if (!categoryIndex.contains(text)) {
                    categoryIndex.insert(text, int(plot.categories.size()));
                    plot.categories.append(text);
                }
                position = categoryIndex.value(text);
            }
            const double mean = meanOf(group.ys);
            const std::optional<double> whisker =
                scholarWhiskerHalfWidth(group.ys, spec.errorBarKind);
            points.points.append({position, mean, whisker});
            minX = std::min(minX, position);
            maxX = std::max(maxX, position);
            lowest = std::min(lowest, mean - whisker.value_or(0));
            highest = std::max(highest, mean + whisker.value_or(0));
        }
        plot.series.append(points);
    }
    const bool any = lowest != inf;
    const double pad = std::abs((any ? highest : 1) - (any ? lowest : 0)) * 0.08;
    const double low = any ? lowest : 0;
    plot.minY = low >= 0 && low - pad <= 0 ? 0 : low - pad;
    plot.maxY = (any ? highest : 1) + pad;
    plot.minX = any ? minX : 0;
    plot.maxX = any ? maxX : 1;
    return plot;
}

ScholarChartBarPlot buildScholarBarPlot(const ScholarChartSpec& spec) {
    ScholarChartBarPlot plot;
    QList<QHash<QString, QList<double>>> perSeries;
    for (const ScholarChartSeries& series : spec.series) {
        plot.seriesNames.append(series.name);
        QHash<QString, QList<double>> byCategory;
        for (const ScholarChartDataPoint& point : series.data) {
            const QString category = point.x.is_number()
                                         ? scholarChartValueLabel(point.x.get<double>())
                                         : framework::json::valueText(point.x);
            if (!plot.categories.contains(category)) plot.categories.append(category);
            byCategory[category].append(point.y);
        }
        perSeries.append(byCategory);
    }
    for (const auto& byCategory : perSeries) {
        QList<std::optional<double>> values;
        QList<std::optional<double>> whiskers;
        for (const QString& category : plot.categories) {
            const auto found = byCategory.constFind(category);
            if (found == byCategory.constEnd()) {
                values.append(std::nullopt);
                whiskers.append(std::nullopt);
                continue;
            }
            const double mean = meanOf(*found);
            const std::optional<double> whisker =
                scholarWhiskerHalfWidth(*found, spec.errorBarKind);
            values.append(mean);
            whiskers.append(whisker);
            plot.maxValue = std::max(plot.maxValue, mean + whisker.value_or(0));
        }
        plot.values.append(values);
        plot.whiskers.append(whiskers);
    }
    return plot;
}

QList<ScholarForestRow> buildScholarForestPlot(const ScholarChartSpec& spec) {
    const QString kind = spec.errorBarKind.value_or(QStringLiteral("ci95"));
    QList<ScholarForestRow> rows;
    for (const ScholarChartSeries& series : spec.series) {
        QList<double> ys;
        for (const ScholarChartDataPoint& point : series.data) ys.append(point.y);
        const double mean = meanOf(ys);
        const double h = scholarWhiskerHalfWidth(ys, kind).value_or(0);
        rows.append({series.name, mean, mean - h, mean + h});
    }
    return rows;
}

QList<ScholarBoxStats> buildScholarBoxPlot(const ScholarChartSpec& spec) {
    QList<ScholarBoxStats> boxes;
    for (const ScholarChartSeries& series : spec.series) {
        QList<double> ys;
        for (const ScholarChartDataPoint& point : series.data) ys.append(point.y);
        boxes.append(ScholarBoxStats::compute(ys));
    }
    return boxes;
}

std::shared_ptr<const ScholarCanvasPlot> buildScholarCanvasPlot(
    std::shared_ptr<const ScholarChartSpec> spec) {
    auto plot = std::make_shared<ScholarCanvasPlot>();
    const QString& type = spec->type;
    if (type == QLatin1String("box")) {
        plot->data = buildScholarBoxPlot(*spec);
    } else if (type == QLatin1String("forest")) {
        plot->data = buildScholarForestPlot(*spec);
    } else if (type == QLatin1String("bar") && hasErrorBars(*spec)) {
        plot->data = buildScholarBarPlot(*spec);
    } else if (type == QLatin1String("line") && hasErrorBars(*spec)) {
        plot->data = buildScholarLinePlot(*spec);
    } else {
        return nullptr;
    }
    plot->palette =
        ScholarChartPalette::resolved(spec->style ? spec->style->palette : std::nullopt);
    plot->fontSize = scholarChartBaseFontSize(*spec);
    plot->spec = std::move(spec);
    return plot;
}

}  // namespace agent_benches
