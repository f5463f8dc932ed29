#include "models/charts/chart_option_x_axis.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kChartOptionXAxisFields = json::fields<ChartOptionXAxis>(
    "ChartOptionXAxis", json::required("type", &ChartOptionXAxis::type),
    json::required("data", &ChartOptionXAxis::data),
    json::field("dataIds", &ChartOptionXAxis::dataIds));

ChartOptionXAxis ChartOptionXAxis::fromJson(const framework::Json& j) {
    return kChartOptionXAxisFields.decode(j);
}

framework::Json ChartOptionXAxis::toJson() const { return kChartOptionXAxisFields.encode(*this); }

}  // namespace models
