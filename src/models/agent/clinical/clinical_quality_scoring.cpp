#include "models/agent/clinical/clinical_quality_scoring.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kClinicalQualityScoringFields = json::fields<ClinicalQualityScoring>(
    "ClinicalQualityScoring", json::required("currentScore", &ClinicalQualityScoring::currentScore),
    json::required("criteriaScore", &ClinicalQualityScoring::criteriaScore),
    json::required("info", &ClinicalQualityScoring::info),
    json::required("title", &ClinicalQualityScoring::title),
    json::required("prop", &ClinicalQualityScoring::prop));

ClinicalQualityScoring ClinicalQualityScoring::fromJson(const framework::Json& j) {
    return kClinicalQualityScoringFields.decode(j);
}

framework::Json ClinicalQualityScoring::toJson() const {
    return kClinicalQualityScoringFields.encode(*this);
}

}  // namespace models
