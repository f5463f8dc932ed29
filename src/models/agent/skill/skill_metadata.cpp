#include "models/agent/skill/skill_metadata.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kSkillMetadataFields = json::fields<SkillMetadata>(
    "SkillMetadata", json::required("id", &SkillMetadata::id),
    json::required("name", &SkillMetadata::name), json::field("category", &SkillMetadata::category),
    json::field("summary", &SkillMetadata::summary),
    json::field("recommendation", &SkillMetadata::recommendation),
    json::field("datetime", &SkillMetadata::datetime));

SkillMetadata SkillMetadata::fromJson(const framework::Json& j) {
    return kSkillMetadataFields.decode(j);
}

framework::Json SkillMetadata::toJson() const { return kSkillMetadataFields.encode(*this); }

}  // namespace models
