#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/agent/plan/plan_item.h"

namespace models {

// One week of a plan.
struct PlanWeek {
    std::optional<qint64> weekIndex;
    std::optional<QString> weekLabel;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<QString> weekTheme;
    std::optional<QList<PlanItem>> items;

    // The items, or an empty list when "items" was absent.
    QList<PlanItem> planItems() const;

    static PlanWeek fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const PlanWeek&) const = default;
};

}  // namespace models
