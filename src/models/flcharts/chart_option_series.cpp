#include "models/flcharts/chart_option_series.h"

#include "framework/core/json/json_fields.h"
#include "models/flcharts/chart_color_pool.h"

namespace models {

QColor ChartOptionSeries::chartColor() const { return chartPoolColor(color); }

namespace json = framework::json;

constexpr auto kChartOptionSeriesFields = json::fields<ChartOptionSeries>(
    "ChartOptionSeries", json::required("data", &ChartOptionSeries::data),
    json::required("type", &ChartOptionSeries::type),
    json::field("title", &ChartOptionSeries::title),
    json::field("color", &ChartOptionSeries::color),
    json::field("stack", &ChartOptionSeries::stack), json::field("rods", &ChartOptionSeries::rods));

ChartOptionSeries ChartOptionSeries::fromJson(const framework::Json& j) {
    return kChartOptionSeriesFields.decode(j);
}

framework::Json ChartOptionSeries::toJson() const { return kChartOptionSeriesFields.encode(*this); }

}  // namespace models
