#include "models/agent/plan/plan_item.h"

#include "framework/core/json/json_fields.h"
#include "models/agent/plan/plan_date.h"

namespace models {

namespace json = framework::json;

constexpr auto kPlanItemFields = json::fields<PlanItem>(
    "PlanItem", json::field("itemId", &PlanItem::itemId),
    json::field("itemType", &PlanItem::itemType), json::field("title", &PlanItem::title),
    json::field("description", &PlanItem::description),
    json::field("recommendReason", &PlanItem::recommendReason),
    json::field("estimatedMinutes", &PlanItem::estimatedMinutes),
    json::field("difficulty", &PlanItem::difficulty), json::field("tags", &PlanItem::tags),
    json::field("scheduledDate", &PlanItem::scheduledDate),
    json::field("sourceType", &PlanItem::sourceType),
    json::field("resourceId", &PlanItem::resourceId),
    json::field("contentReady", &PlanItem::contentReady));

PlanItem PlanItem::fromJson(const framework::Json& j) { return kPlanItemFields.decode(j); }

framework::Json PlanItem::toJson() const { return kPlanItemFields.encode(*this); }

bool PlanItem::isAssessment() const { return itemType == QStringLiteral("ASSESSMENT"); }

bool PlanItem::isIntervention() const { return itemType == QStringLiteral("INTERVENTION"); }

std::optional<QDateTime> PlanItem::scheduledDateTime() const {
    return parsePlanDate(scheduledDate);
}

}  // namespace models
