#include "models/agent/onset/onset_process.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kOnsetProcessFields = json::fields<OnsetProcess>(
    "OnsetProcess", json::required("description", &OnsetProcess::description),
    json::field("duration", &OnsetProcess::duration),
    json::field("severity", &OnsetProcess::severity),
    json::field("location", &OnsetProcess::location),
    json::field("associatedSymptoms", &OnsetProcess::associatedSymptoms),
    json::field("aggravatingFactors", &OnsetProcess::aggravatingFactors),
    json::field("relievingFactors", &OnsetProcess::relievingFactors),
    json::field("previousEpisodes", &OnsetProcess::previousEpisodes),
    json::field("familyHistory", &OnsetProcess::familyHistory),
    json::field("socialHistory", &OnsetProcess::socialHistory),
    json::field("medicationHistory", &OnsetProcess::medicationHistory),
    json::field("allergies", &OnsetProcess::allergies),
    json::field("riskFactors", &OnsetProcess::riskFactors),
    json::field("lifestyleFactors", &OnsetProcess::lifestyleFactors),
    json::field("diagnosticTests", &OnsetProcess::diagnosticTests),
    json::field("treatmentHistory", &OnsetProcess::treatmentHistory),
    json::field("followUpPlan", &OnsetProcess::followUpPlan),
    json::field("additionalNotes", &OnsetProcess::additionalNotes),
    json::field("onsetDate", &OnsetProcess::onsetDate),
    json::field("recordDate", &OnsetProcess::recordDate));

OnsetProcess OnsetProcess::fromJson(const framework::Json& j) {
    return kOnsetProcessFields.decode(j);
}

framework::Json OnsetProcess::toJson() const { return kOnsetProcessFields.encode(*this); }

}  // namespace models
