#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/charts/chart_option.h"

namespace models {

// One chart to draw: its title, kind, explanation and the server chart description.
struct VisualChart {
    QString title;
    QString type;
    std::optional<QString> explain;
    ChartOption option;

    static VisualChart fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const VisualChart&) const = default;
};

}  // namespace models
