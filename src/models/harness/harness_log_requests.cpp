#include "models/harness/harness_log_requests.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace {

using framework::json::field;
using framework::json::fields;

using AuditQuery = QueryHarnessAuditLogsRequest;
constexpr auto kAuditQueryFields = fields<AuditQuery>(
    "QueryHarnessAuditLogsRequest", field("module", &AuditQuery::module),
    field("action", &AuditQuery::action), field("operatorId", &AuditQuery::operatorId),
    field("startTime", &AuditQuery::startTime), field("endTime", &AuditQuery::endTime),
    field("pageNo", &AuditQuery::pageNo), field("pageSize", &AuditQuery::pageSize));

using OperationsQuery = QueryHarnessOperationsRequest;
constexpr auto kOperationsQueryFields = fields<OperationsQuery>(
    "QueryHarnessOperationsRequest", field("product", &OperationsQuery::product),
    field("layer", &OperationsQuery::layer), field("deviceId", &OperationsQuery::deviceId),
    field("operationId", &OperationsQuery::operationId), field("result", &OperationsQuery::result),
    field("startTime", &OperationsQuery::startTime), field("endTime", &OperationsQuery::endTime),
    field("pageNo", &OperationsQuery::pageNo), field("pageSize", &OperationsQuery::pageSize));

using MetricsQuery = QueryHarnessMetricsRequest;
constexpr auto kMetricsQueryFields = fields<MetricsQuery>(
    "QueryHarnessMetricsRequest", field("product", &MetricsQuery::product),
    field("layer", &MetricsQuery::layer), field("channel", &MetricsQuery::channel),
    field("startTime", &MetricsQuery::startTime), field("endTime", &MetricsQuery::endTime),
    field("granularity", &MetricsQuery::granularity));

}  // namespace

framework::Json QueryHarnessAuditLogsRequest::toJson() const {
    return kAuditQueryFields.encode(*this);
}
framework::Json QueryHarnessOperationsRequest::toJson() const {
    return kOperationsQueryFields.encode(*this);
}
framework::Json QueryHarnessMetricsRequest::toJson() const {
    return kMetricsQueryFields.encode(*this);
}

}  // namespace models
