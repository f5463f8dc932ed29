#include "models/agent/data/plan_formulated.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kPlanFormulatedFields =
    json::fields<PlanFormulated>("PlanFormulated", json::required("plan", &PlanFormulated::plan));

PlanFormulated PlanFormulated::fromJson(const framework::Json& j) {
    return kPlanFormulatedFields.decode(j);
}

framework::Json PlanFormulated::toJson() const { return kPlanFormulatedFields.encode(*this); }

}  // namespace models
