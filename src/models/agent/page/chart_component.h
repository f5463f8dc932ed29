#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// A chart: its kind, title and chart option text, kept as data and never evaluated. (kind "CHART")
struct ChartComponent final : PageComponentBase {
    std::optional<QString> chartType;
    std::optional<QString> chartTitle;
    std::optional<QString> ecOption;

    ChartComponent() : PageComponentBase("CHART") {}
    static ChartComponent fromJson(const framework::Json& j);
    framework::Json toJson() const override;
    bool operator==(const ChartComponent&) const = default;
};

}  // namespace models
