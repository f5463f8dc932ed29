#include "models/agent/consult/consult_plan.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kConsultPlanFields = json::fields<ConsultPlan>(
    "ConsultPlan", json::field("crisisIntervention", &ConsultPlan::crisisIntervention),
    json::field("presentingIssues", &ConsultPlan::presentingIssues),
    json::field("clinicalJudgment", &ConsultPlan::clinicalJudgment),
    json::field("treatmentGoals", &ConsultPlan::treatmentGoals));

ConsultPlan ConsultPlan::fromJson(const framework::Json& j) { return kConsultPlanFields.decode(j); }

framework::Json ConsultPlan::toJson() const { return kConsultPlanFields.encode(*this); }

}  // namespace models
