#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// The y axis of a server-described chart: its kind ("value" in the builders).
struct ChartOptionYAxis {
    QString type;

    static ChartOptionYAxis fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ChartOptionYAxis&) const = default;
};

}  // namespace models
