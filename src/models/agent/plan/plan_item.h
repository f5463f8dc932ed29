#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One assessment or intervention of a plan week.
struct PlanItem {
    std::optional<QString> itemId;
    std::optional<QString> itemType;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> recommendReason;
    std::optional<qint64> estimatedMinutes;
    std::optional<QString> difficulty;
    std::optional<QList<QString>> tags;
    std::optional<QString> scheduledDate;
    std::optional<QString> sourceType;
    std::optional<QString> resourceId;
    std::optional<bool> contentReady;

    // Exact, case-sensitive tests of itemType ("ASSESSMENT", "INTERVENTION").
    bool isAssessment() const;
    bool isIntervention() const;
    // scheduledDate as a date-time; null when absent or not an ISO 8601 date.
    std::optional<QDateTime> scheduledDateTime() const;

    static PlanItem fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const PlanItem&) const = default;
};

}  // namespace models
