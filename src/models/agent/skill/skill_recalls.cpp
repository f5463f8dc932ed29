#include "models/agent/skill/skill_recalls.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kSkillRecallsFields =
    json::fields<SkillRecalls>("SkillRecalls", json::field("skills", &SkillRecalls::skills));

SkillRecalls SkillRecalls::fromJson(const framework::Json& j) {
    return kSkillRecallsFields.decode(j);
}

framework::Json SkillRecalls::toJson() const { return kSkillRecallsFields.encode(*this); }

}  // namespace models
