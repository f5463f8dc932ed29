#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/agent/plan/plan_stats.h"
#include "models/agent/plan/plan_week.h"

namespace models {

// A schedule of several weeks proposed for a subject (output "PLAN_LAYOUT").
// No key has a default: an absent key leaves its field null.
struct PlanLayout {
    std::optional<QString> planId;
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::optional<QString> summary;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<qint64> totalWeeks;
    std::optional<QList<PlanWeek>> weeks;
    std::optional<PlanStats> stats;

    // The weeks, or an empty list when "weeks" was absent.
    QList<PlanWeek> planWeeks() const;
    bool isEmpty() const { return planWeeks().isEmpty(); }
    bool isNotEmpty() const { return !isEmpty(); }
    // startDate as a date-time; null when absent or not an ISO 8601 date.
    std::optional<QDateTime> startDateTime() const;

    static PlanLayout fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const PlanLayout&) const = default;
};

}  // namespace models
