#include "models/agent/plan/plan_layout.h"

#include "framework/core/json/json_fields.h"
#include "models/agent/plan/plan_date.h"

namespace models {

namespace json = framework::json;

constexpr auto kPlanLayoutFields = json::fields<PlanLayout>(
    "PlanLayout", json::field("planId", &PlanLayout::planId),
    json::field("title", &PlanLayout::title), json::field("subtitle", &PlanLayout::subtitle),
    json::field("summary", &PlanLayout::summary), json::field("startDate", &PlanLayout::startDate),
    json::field("endDate", &PlanLayout::endDate),
    json::field("totalWeeks", &PlanLayout::totalWeeks), json::field("weeks", &PlanLayout::weeks),
    json::field("stats", &PlanLayout::stats));

PlanLayout PlanLayout::fromJson(const framework::Json& j) { return kPlanLayoutFields.decode(j); }

framework::Json PlanLayout::toJson() const { return kPlanLayoutFields.encode(*this); }

QList<PlanWeek> PlanLayout::planWeeks() const { return weeks.value_or(QList<PlanWeek>()); }

std::optional<QDateTime> PlanLayout::startDateTime() const { return parsePlanDate(startDate); }

}  // namespace models
