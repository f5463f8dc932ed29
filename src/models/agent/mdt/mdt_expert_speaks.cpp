#include "models/agent/mdt/mdt_expert_speaks.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kMdtExpertSpeaksFields = json::fields<MdtExpertSpeaks>(
    "MdtExpertSpeaks", json::field("speaks", &MdtExpertSpeaks::speaks));

MdtExpertSpeaks MdtExpertSpeaks::fromJson(const framework::Json& j) {
    return kMdtExpertSpeaksFields.decode(j);
}

framework::Json MdtExpertSpeaks::toJson() const { return kMdtExpertSpeaksFields.encode(*this); }

}  // namespace models
