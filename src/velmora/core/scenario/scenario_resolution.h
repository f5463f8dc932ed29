#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/scenario/skill_scope_policy.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/skills/skill_info.h"

namespace velmora {

// A scenario resolved for a run: the agent its agentId names (none when it names none or the
// agent was not found), the selected skills sorted by name, the package-local agents and skills
// it was given, warnings, errors (the references not found) and the effective skill scope.
struct ScenarioResolution {
    VelmicScenario scenario;
    std::optional<VelmicAgent> agent;
    QList<SkillInfo> resolvedSkills;
    QList<VelmicAgent> localAgents;
    QList<SkillInfo> localSkills;
    QList<QString> warnings;
    QList<QString> errors;
    SkillScopePolicy skillScope;

    bool isValid() const { return errors.isEmpty(); }

    // The flat map a tool call's extra map carries, from "scenarioId" to
    // "scenarioLocalSkillIds"; "scenarioResolvedAgentId" is null without an agent, the keys of
    // optional scenario fields are left out when they are unset.
    framework::Json toContextMap() const;

    bool operator==(const ScenarioResolution&) const = default;
};

}  // namespace velmora
