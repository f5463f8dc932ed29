#include "models/agent/diagnosis/diagnosis_detail.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kDiagnosisDetailFields =
    json::fields<DiagnosisDetail>("DiagnosisDetail", json::required("name", &DiagnosisDetail::name),
                                  json::field("description", &DiagnosisDetail::description),
                                  json::field("code", &DiagnosisDetail::code),
                                  json::field("icd10Code", &DiagnosisDetail::icd10Code));

DiagnosisDetail DiagnosisDetail::fromJson(const framework::Json& j) {
    return kDiagnosisDetailFields.decode(j);
}

framework::Json DiagnosisDetail::toJson() const { return kDiagnosisDetailFields.encode(*this); }

}  // namespace models
