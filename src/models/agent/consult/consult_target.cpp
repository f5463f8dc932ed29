#include "models/agent/consult/consult_target.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kConsultTargetFields =
    json::fields<ConsultTarget>("ConsultTarget", json::field("reason", &ConsultTarget::reason),
                                json::field("currentIssues", &ConsultTarget::currentIssues),
                                json::field("specificGoals", &ConsultTarget::specificGoals),
                                json::field("wellnessScore", &ConsultTarget::wellnessScore));

ConsultTarget ConsultTarget::fromJson(const framework::Json& j) {
    return kConsultTargetFields.decode(j);
}

framework::Json ConsultTarget::toJson() const { return kConsultTargetFields.encode(*this); }

}  // namespace models
