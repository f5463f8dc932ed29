#include "models/harness/harness_metrics.h"

#include "models/harness/harness_registry_values.h"
#include "models/harness/harness_values.h"

namespace models {

namespace {

using framework::Json;

const Json& metricValue(const Json& j, const char* key) {
    static const Json absent;
    auto it = j.find(key);
    return it == j.end() ? absent : *it;
}

}  // namespace

HarnessMetricPoint HarnessMetricPoint::fromJson(const Json& input) {
    const Json& j = harness_read::objectOrEmpty(input);
    HarnessMetricPoint point;
    point.timestamp = harness_read::intOrNone(metricValue(j, "timestamp"));
    if (!point.timestamp) point.timestamp = harness_read::intOrNone(metricValue(j, "time"));
    point.bucket = harness_read::textOrNone(metricValue(j, "bucket"));
    point.successRate = registry_read::asDoubleOrNull(metricValue(j, "successRate"));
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
