#include "models/agent/page/metric_component.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kMetricComponentFields = json::fields<MetricComponent>(
    "MetricComponent", json::field("metricLabel", &MetricComponent::metricLabel),
    json::field("metricValue", &MetricComponent::metricValue),
    json::field("metricUnit", &MetricComponent::metricUnit),
    json::field("metricTrend", &MetricComponent::metricTrend));

MetricComponent MetricComponent::fromJson(const framework::Json& j) {
    return kMetricComponentFields.decode(j);
}

framework::Json MetricComponent::toJson() const { return kMetricComponentFields.encode(*this); }

}  // namespace models
