#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/skills/skill_info.h"

namespace velmora {

// Which buckets an active lookup composes.
struct ActiveLookup {
    std::optional<QString> murnId;  // else the active Murn when includeActiveMurn
    bool includeActiveMurn = true;
    std::optional<QString> language;  // else the active language
};

// What scenario resolution and preflight read of the resource catalogue: its active skills,
// agents and scenarios. The resource registry implements it. UI thread only; lookups never fail.
class ScenarioResources {
public:
    virtual ~ScenarioResources() = default;

    // System bucket, account bucket, Murn bucket (when a Murn id results); never de-duplicated.
    virtual QList<SkillInfo> activeSkills(const ActiveLookup& lookup = {}) const = 0;
    // As activeSkills, then every runtime agent.
    virtual QList<VelmicAgent> activeAgents(const ActiveLookup& lookup = {}) const = 0;
    // System bucket of the active language, account bucket, active Murn's bucket.
    virtual QList<VelmicScenario> activeScenarios(bool includeActiveMurn = true) const = 0;
};

}  // namespace velmora
