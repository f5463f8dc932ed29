#include "models/agent/symptom/syndrome_details.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kSyndromeDetailsFields = json::fields<SyndromeDetails>(
    "SyndromeDetails", json::field("details", &SyndromeDetails::details));

SyndromeDetails SyndromeDetails::fromJson(const framework::Json& j) {
    return kSyndromeDetailsFields.decode(j);
}

framework::Json SyndromeDetails::toJson() const { return kSyndromeDetailsFields.encode(*this); }

}  // namespace models
