#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One point of the sync metrics series; `raw` is the point as received.
struct HarnessMetricPoint {
    std::optional<qint64> timestamp;  // "timestamp", else "time"
    std::optional<QString> bucket;
    std::optional<double> successRate;
    framework::Json raw = framework::Json::object();

    static HarnessMetricPoint fromJson(const framework::Json& j);
    bool operator==(const HarnessMetricPoint&) const = default;
};

// The sync metrics of a period; the points come from the first non-empty list under "points",
// "series", "items", "list", "records", "rows", "result" or "data".
struct HarnessMetricsResponse {
    QList<HarnessMetricPoint> points;
    framework::Json raw = framework::Json::object();

    static HarnessMetricsResponse fromJson(const framework::Json& j);
    bool operator==(const HarnessMetricsResponse&) const = default;
};

}  // namespace models
