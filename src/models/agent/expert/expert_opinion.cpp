#include "models/agent/expert/expert_opinion.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kExpertOpinionFields = json::fields<ExpertOpinion>(
    "ExpertOpinion", json::required("expertName", &ExpertOpinion::expertName),
    json::field("opinions", &ExpertOpinion::opinions));

ExpertOpinion ExpertOpinion::fromJson(const framework::Json& j) {
    return kExpertOpinionFields.decode(j);
}

framework::Json ExpertOpinion::toJson() const { return kExpertOpinionFields.encode(*this); }

}  // namespace models
