#include "models/charts/chart_option_y_axis.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kChartOptionYAxisFields = json::fields<ChartOptionYAxis>(
    "ChartOptionYAxis", json::required("type", &ChartOptionYAxis::type));

ChartOptionYAxis ChartOptionYAxis::fromJson(const framework::Json& j) {
    return kChartOptionYAxisFields.decode(j);
}

framework::Json ChartOptionYAxis::toJson() const { return kChartOptionYAxisFields.encode(*this); }

}  // namespace models
