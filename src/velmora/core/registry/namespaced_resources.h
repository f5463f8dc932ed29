#pragma once

#include <QList>
#include <QString>

#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/plugin/velmic_plugin.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/skills/skill_info.h"

namespace velmora {

enum class SkillSourceType { system, account, murnCommitted, murnDraft };

// "SkillSourceType." + the value's name.
QString skillSourceTypeText(SkillSourceType type);

struct TaggedSkillInfo {
    SkillInfo skill;
    SkillSourceType source = SkillSourceType::system;

    bool operator==(const TaggedSkillInfo&) const = default;
};

// One bucket: what a namespace's folders held when it was loaded, in load order. Never changed
// after it is built; a load replaces it whole.
struct NamespacedResources {
    QList<VelmicPlugin> plugins;
    QList<VelmicAgent> agents;
    QList<VelmicScenario> scenarios;
    QList<TaggedSkillInfo> taggedSkills;

    QList<SkillInfo> skills() const;
    static NamespacedResources empty() { return {}; }
};

}  // namespace velmora
