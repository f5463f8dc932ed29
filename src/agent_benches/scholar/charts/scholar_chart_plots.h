#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "agent_benches/scholar/charts/scholar_stat_canvas.h"

namespace agent_benches {

// The larger of the style's minFontSize and 12.
double scholarChartBaseFontSize(const ScholarChartSpec& spec);

// The half-width of an error bar of `kind` ("sd", "se", "ci95") over the values, from the
// population standard deviation; none without a kind, 0 for fewer than two values.
std::optional<double> scholarWhiskerHalfWidth(const QList<double>& values,
                                              const std::optional<QString>& kind);
// The step between the first two nice ticks of the range, or none.
std::optional<double> scholarTickInterval(double min, double max);

ScholarChartLinePlot buildScholarLinePlot(const ScholarChartSpec& spec);
ScholarChartBarPlot buildScholarBarPlot(const ScholarChartSpec& spec);
// One row per series: the mean and the interval of the chart's kind, "ci95" without one.
QList<ScholarForestRow> buildScholarForestPlot(const ScholarChartSpec& spec);
QList<ScholarBoxStats> buildScholarBoxPlot(const ScholarChartSpec& spec);

// The canvas plot that draws the chart, or none when a chart-layer chart or the panel of kinds
// not drawn shows it. Built once per chart description.
std::shared_ptr<const ScholarCanvasPlot> buildScholarCanvasPlot(
    std::shared_ptr<const ScholarChartSpec> spec);

}  // namespace agent_benches
