#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/skill/skill_metadata.h"

namespace models {

// Skills recalled for the user (output "SKILL_RECALLS").
struct SkillRecalls {
    QList<SkillMetadata> skills;

    bool isNotEmpty() const { return !skills.isEmpty(); }

    static SkillRecalls fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const SkillRecalls&) const = default;
};

}  // namespace models
