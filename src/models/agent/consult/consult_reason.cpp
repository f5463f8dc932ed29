#include "models/agent/consult/consult_reason.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kConsultReasonFields = json::fields<ConsultReason>(
    "ConsultReason", json::field("riskFactors", &ConsultReason::riskFactors),
    json::field("triggers", &ConsultReason::triggers),
    json::field("perpetuatingFactors", &ConsultReason::perpetuatingFactors),
    json::field("protectiveFactors", &ConsultReason::protectiveFactors),
    json::field("presentingIssues", &ConsultReason::presentingIssues));

ConsultReason ConsultReason::fromJson(const framework::Json& j) {
    return kConsultReasonFields.decode(j);
}

framework::Json ConsultReason::toJson() const { return kConsultReasonFields.encode(*this); }

}  // namespace models
