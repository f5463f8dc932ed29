#include "models/agent/symptom/symptom_detail.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kSymptomDetailFields = json::fields<SymptomDetail>(
    "SymptomDetail", json::required("name", &SymptomDetail::name),
    json::field("severity", &SymptomDetail::severity), json::field("onset", &SymptomDetail::onset),
    json::field("duration", &SymptomDetail::duration));

SymptomDetail SymptomDetail::fromJson(const framework::Json& j) {
    return kSymptomDetailFields.decode(j);
}

framework::Json SymptomDetail::toJson() const { return kSymptomDetailFields.encode(*this); }

}  // namespace models
