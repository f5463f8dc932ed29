#include "models/agent/consult/consult_symptom.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kConsultSymptomFields = json::fields<ConsultSymptom>(
    "ConsultSymptom", json::field("mentalStatusExam", &ConsultSymptom::mentalStatusExam),
    json::field("symptoms", &ConsultSymptom::symptoms),
    json::field("timeAndSeverity", &ConsultSymptom::timeAndSeverity),
    json::field("functionalImpact", &ConsultSymptom::functionalImpact),
    json::field("diagnosis", &ConsultSymptom::diagnosis));

ConsultSymptom ConsultSymptom::fromJson(const framework::Json& j) {
    return kConsultSymptomFields.decode(j);
}

framework::Json ConsultSymptom::toJson() const { return kConsultSymptomFields.encode(*this); }

}  // namespace models
