#include "models/agent/symptom/symptom_details.h"

#include "framework/core/json/json_fields.h"
#include "models/agent/card_width.h"

namespace models {

namespace json = framework::json;

constexpr auto kSymptomDetailsFields = json::fields<SymptomDetails>(
    "SymptomDetails", json::field("details", &SymptomDetails::details));

SymptomDetails SymptomDetails::fromJson(const framework::Json& j) {
    return kSymptomDetailsFields.decode(j);
}

framework::Json SymptomDetails::toJson() const { return kSymptomDetailsFields.encode(*this); }

double SymptomDetails::calculateWidth(double width) const {
    return cardWidth(width, details.size(), 150, 150, width - 150);
}

}  // namespace models
