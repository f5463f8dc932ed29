#include "models/agent/tms/tms_solution.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kTmsSolutionFields = json::fields<TmsSolution>(
    "TmsSolution", json::required("treatmentGoal", &TmsSolution::treatmentGoal),
    json::field("target", &TmsSolution::target), json::field("energy", &TmsSolution::energy),
    json::field("frequency", &TmsSolution::frequency),
    json::field("pulseDuration", &TmsSolution::pulseDuration),
    json::field("pulseInterval", &TmsSolution::pulseInterval),
    json::field("pulsesPerTreatment", &TmsSolution::pulsesPerTreatment),
    json::field("contraindications", &TmsSolution::contraindications),
    json::field("references", &TmsSolution::references),
    json::field("schemeDescription", &TmsSolution::schemeDescription),
    json::field("courseDescription", &TmsSolution::courseDescription),
    json::field("scopeDescription", &TmsSolution::scopeDescription),
    json::field("operatingInstructions", &TmsSolution::operatingInstructions),
    json::field("treatmentPlan", &TmsSolution::treatmentPlan),
    json::field("courseSettings", &TmsSolution::courseSettings),
    json::field("treatmentTime", &TmsSolution::treatmentTime));

TmsSolution TmsSolution::fromJson(const framework::Json& j) { return kTmsSolutionFields.decode(j); }

framework::Json TmsSolution::toJson() const { return kTmsSolutionFields.encode(*this); }

}  // namespace models
