#include "models/agent/plan/plan_week.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kPlanWeekFields = json::fields<PlanWeek>(
    "PlanWeek", json::field("weekIndex", &PlanWeek::weekIndex),
    json::field("weekLabel", &PlanWeek::weekLabel), json::field("startDate", &PlanWeek::startDate),
    json::field("endDate", &PlanWeek::endDate), json::field("weekTheme", &PlanWeek::weekTheme),
    json::field("items", &PlanWeek::items));

PlanWeek PlanWeek::fromJson(const framework::Json& j) { return kPlanWeekFields.decode(j); }

framework::Json PlanWeek::toJson() const { return kPlanWeekFields.encode(*this); }

QList<PlanItem> PlanWeek::planItems() const { return items.value_or(QList<PlanItem>()); }

}  // namespace models
