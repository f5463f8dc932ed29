#include "velmora/core/scenario/skill_scope_policy.h"

#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;

SkillScopePolicy SkillScopePolicy::fromJson(const Json& j) {
    if (!j.is_object()) return {};
    return {
        asTextList(firstPresent(j, {"includeIds"})), asTextList(firstPresent(j, {"includeTags"})),
        asTextList(firstPresent(j, {"excludeIds"})), asTextList(firstPresent(j, {"excludeTags"})),
        strictBoolean(j, "includeAllActive", false)};
}

SkillScopePolicy SkillScopePolicy::fromLegacy(QList<QString> deniedSkillIds,
                                              QList<QString> skillIds, QList<QString> skillTags) {
    return {std::move(skillIds), std::move(skillTags), std::move(deniedSkillIds), {}, false};
}

Json SkillScopePolicy::toJson() const {
    Json j = Json::object();
    if (!includeIds.isEmpty()) j["includeIds"] = textListJson(includeIds);
    if (!includeTags.isEmpty()) j["includeTags"] = textListJson(includeTags);
    if (!excludeIds.isEmpty()) j["excludeIds"] = textListJson(excludeIds);
    if (!excludeTags.isEmpty()) j["excludeTags"] = textListJson(excludeTags);
    if (includeAllActive) j["includeAllActive"] = true;
    return j;
}

bool SkillScopePolicy::isDefault() const { return *this == SkillScopePolicy{}; }

}  // namespace velmora
