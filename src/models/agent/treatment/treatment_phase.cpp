#include "models/agent/treatment/treatment_phase.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kTreatmentPhaseFields =
    json::fields<TreatmentPhase>("TreatmentPhase", json::required("phase", &TreatmentPhase::phase),
                                 json::field("description", &TreatmentPhase::description),
                                 json::field("duration", &TreatmentPhase::duration),
                                 json::field("notes", &TreatmentPhase::notes),
                                 json::field("references", &TreatmentPhase::references));

TreatmentPhase TreatmentPhase::fromJson(const framework::Json& j) {
    return kTreatmentPhaseFields.decode(j);
}

framework::Json TreatmentPhase::toJson() const { return kTreatmentPhaseFields.encode(*this); }

}  // namespace models
