#include "models/agent/symptom/syndrome_detail.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kSyndromeDetailFields =
    json::fields<SyndromeDetail>("SyndromeDetail", json::required("name", &SyndromeDetail::name),
                                 json::field("description", &SyndromeDetail::description),
                                 json::field("symptomList", &SyndromeDetail::symptomList));

SyndromeDetail SyndromeDetail::fromJson(const framework::Json& j) {
    return kSyndromeDetailFields.decode(j);
}

framework::Json SyndromeDetail::toJson() const { return kSyndromeDetailFields.encode(*this); }

}  // namespace models
