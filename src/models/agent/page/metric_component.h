#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// A metric: label, value, unit and trend as texts. (kind "METRIC")
struct MetricComponent final : PageComponentBase {
    std::optional<QString> metricLabel;
    std::optional<QString> metricValue;
    std::optional<QString> metricUnit;
    std::optional<QString> metricTrend;

    MetricComponent() : PageComponentBase("METRIC") {}
    static MetricComponent fromJson(const framework::Json& j);
    framework::Json toJson() const override;
    bool operator==(const MetricComponent&) const = default;
};

}  // namespace models
