#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/skills/skill_info.h"

namespace velmora {

// A scenario resolved for a run: the scenario with the agent and skills its references named.
struct ScenarioResolution {
    VelmicScenario scenario;
    std::optional<VelmicAgent> resolvedAgent;
    QList<SkillInfo> resolvedSkills;

    // The flat map a tool call's extra map carries: "scenarioId", "scenarioName",
    // "scenarioVersion", "scenarioTools", "scenarioDeniedTools", "scenarioResolvedAgentId" (null
    // without an agent) and "scenarioResolvedSkillIds" (the skills' names), in this order.
    framework::Json toContextMap() const;

    bool operator==(const ScenarioResolution&) const = default;
};

}  // namespace velmora
