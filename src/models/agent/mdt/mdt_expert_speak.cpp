#include "models/agent/mdt/mdt_expert_speak.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kMdtExpertSpeakFields = json::fields<MdtExpertSpeak>(
    "MdtExpertSpeak", json::required("expertName", &MdtExpertSpeak::expertName),
    json::field("corePoints", &MdtExpertSpeak::corePoints),
    json::field("suggestions", &MdtExpertSpeak::suggestions),
    json::field("tags", &MdtExpertSpeak::tags));

MdtExpertSpeak MdtExpertSpeak::fromJson(const framework::Json& j) {
    return kMdtExpertSpeakFields.decode(j);
}

framework::Json MdtExpertSpeak::toJson() const { return kMdtExpertSpeakFields.encode(*this); }

}  // namespace models
