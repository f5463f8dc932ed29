#include "models/agent/consult/consult_profile.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kConsultProfileFields = json::fields<ConsultProfile>(
    "ConsultProfile", json::field("name", &ConsultProfile::name),
    json::field("gender", &ConsultProfile::gender), json::field("age", &ConsultProfile::age),
    json::field("occupation", &ConsultProfile::occupation),
    json::field("education", &ConsultProfile::education),
    json::field("maritalStatus", &ConsultProfile::maritalStatus),
    json::field("culturalBackground", &ConsultProfile::culturalBackground),
    json::field("medication", &ConsultProfile::medication),
    json::field("treatmentHistory", &ConsultProfile::treatmentHistory));

ConsultProfile ConsultProfile::fromJson(const framework::Json& j) {
    return kConsultProfileFields.decode(j);
}

framework::Json ConsultProfile::toJson() const { return kConsultProfileFields.encode(*this); }

}  // namespace models
