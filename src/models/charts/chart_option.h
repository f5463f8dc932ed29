#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/charts/chart_option_series.h"
#include "models/charts/chart_option_x_axis.h"
#include "models/charts/chart_option_y_axis.h"

namespace models {

// The system's one description of a category chart, as the backend and the agent outputs send
// it. Every key is required; a missing or mistyped one fails with JsonTypeError.
struct ChartOption {
    ChartOptionXAxis xAxis;
    ChartOptionYAxis yAxis;
    QList<ChartOptionSeries> series;

    static ChartOption fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ChartOption&) const = default;
};

}  // namespace models
