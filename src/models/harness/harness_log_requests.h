#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// The bodies of the audit, operation and metrics queries; every key is written. The period
// bounds and the operator filter are carried as the caller gives them.
namespace models {

struct QueryHarnessAuditLogsRequest {
    std::optional<QString> module;
    std::optional<QString> action;
    std::optional<framework::Json> operatorId;
    std::optional<framework::Json> startTime;
    std::optional<framework::Json> endTime;
    qint64 pageNo = 1;
    qint64 pageSize = 20;

    framework::Json toJson() const;
};

struct QueryHarnessOperationsRequest {
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> deviceId;
    std::optional<QString> operationId;
    std::optional<QString> result;
    std::optional<framework::Json> startTime;
    std::optional<framework::Json> endTime;
    qint64 pageNo = 1;
    qint64 pageSize = 20;

    framework::Json toJson() const;
};

struct QueryHarnessMetricsRequest {
    qint64 product = 0;
    std::optional<QString> layer;
    std::optional<QString> channel;
    std::optional<framework::Json> startTime;
    std::optional<framework::Json> endTime;
    std::optional<QString> granularity;  // the width of one bucket, such as "day"

    framework::Json toJson() const;
};

}  // namespace models
