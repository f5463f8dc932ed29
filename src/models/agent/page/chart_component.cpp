#include "models/agent/page/chart_component.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kChartComponentFields = json::fields<ChartComponent>(
    "ChartComponent", json::field("chartType", &ChartComponent::chartType),
    json::field("chartTitle", &ChartComponent::chartTitle),
    json::field("ecOption", &ChartComponent::ecOption));

ChartComponent ChartComponent::fromJson(const framework::Json& j) {
    return kChartComponentFields.decode(j);
}

framework::Json ChartComponent::toJson() const { return kChartComponentFields.encode(*this); }

}  // namespace models
