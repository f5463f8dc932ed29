#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/charts/visual_chart.h"

namespace models {

// Charts to draw (output "VISUAL_CHARTS").
struct VisualCharts {
    QList<VisualChart> charts;

    bool isEmpty() const { return charts.isEmpty(); }
    bool isNotEmpty() const { return !charts.isEmpty(); }

    static VisualCharts fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const VisualCharts&) const = default;
};

}  // namespace models
