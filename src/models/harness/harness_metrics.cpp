#include "models/harness/harness_metrics.h"

#include "framework/core/json/value_text.h"
#include "models/harness/harness_registry_values.h"
#include "models/harness/harness_values.h"

namespace models {

namespace {

using framework::Json;

}  // namespace

HarnessMetricPoint HarnessMetricPoint::fromJson(const Json& input) {
    const Json& j = harness_read::objectOrEmpty(input);
    HarnessMetricPoint point;
    point.timestamp = harness_read::intOrNone(framework::json::memberOrNull(j, "timestamp"));
    if (!point.timestamp)
        point.timestamp = harness_read::intOrNone(framework::json::memberOrNull(j, "time"));
    point.bucket = harness_read::textOrNone(framework::json::memberOrNull(j, "bucket"));
    point.successRate =
        registry_read::asDoubleOrNull(framework::json::memberOrNull(j, "successRate"));
    point.raw = j;
    return point;
}

HarnessMetricsResponse HarnessMetricsResponse::fromJson(const Json& input) {
    const Json& j = harness_read::objectOrEmpty(input);
    HarnessMetricsResponse response;
    for (const Json& point : registry_read::extractList(
             j, {"points", "series", "items", "list", "records", "rows", "result", "data"})) {
        response.points.append(HarnessMetricPoint::fromJson(point));
    }
    response.raw = j;
    return response;
}

}  // namespace models
