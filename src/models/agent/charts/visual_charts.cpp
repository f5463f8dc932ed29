#include "models/agent/charts/visual_charts.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kVisualChartsFields =
    json::fields<VisualCharts>("VisualCharts", json::field("charts", &VisualCharts::charts));

VisualCharts VisualCharts::fromJson(const framework::Json& j) {
    return kVisualChartsFields.decode(j);
}

framework::Json VisualCharts::toJson() const { return kVisualChartsFields.encode(*this); }

}  // namespace models
