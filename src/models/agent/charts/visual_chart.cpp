#include "models/agent/charts/visual_chart.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kVisualChartFields = json::fields<VisualChart>(
    "VisualChart", json::required("title", &VisualChart::title),
    json::required("type", &VisualChart::type), json::field("explain", &VisualChart::explain),
    json::required("option", &VisualChart::option));

VisualChart VisualChart::fromJson(const framework::Json& j) { return kVisualChartFields.decode(j); }

framework::Json VisualChart::toJson() const { return kVisualChartFields.encode(*this); }

}  // namespace models
