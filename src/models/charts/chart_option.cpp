#include "models/charts/chart_option.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kChartOptionFields = json::fields<ChartOption>(
    "ChartOption", json::required("xAxis", &ChartOption::xAxis),
    json::required("yAxis", &ChartOption::yAxis), json::required("series", &ChartOption::series));

ChartOption ChartOption::fromJson(const framework::Json& j) { return kChartOptionFields.decode(j); }

framework::Json ChartOption::toJson() const { return kChartOptionFields.encode(*this); }

}  // namespace models
