#include "models/agent/treatment/treatment_plan.h"

#include "framework/core/json/json_fields.h"
#include "models/agent/card_width.h"

namespace models {

namespace json = framework::json;

constexpr auto kTreatmentPlanFields =
    json::fields<TreatmentPlan>("TreatmentPlan", json::field("phases", &TreatmentPlan::phases));

TreatmentPlan TreatmentPlan::fromJson(const framework::Json& j) {
    return kTreatmentPlanFields.decode(j);
}

framework::Json TreatmentPlan::toJson() const { return kTreatmentPlanFields.encode(*this); }

double TreatmentPlan::calculateWidth(double width) const {
    return cardWidth(width, phases.size(), 110, 400, width - 110);
}

}  // namespace models
