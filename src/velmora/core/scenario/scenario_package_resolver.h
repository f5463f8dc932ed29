#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>

#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/skills/skill_info.h"

namespace velmora {

// What a scenario's own package holds: its agents sorted by id, its skills sorted by name and
// the warnings met while reading them.
struct ScenarioPackage {
    QList<VelmicAgent> agents;
    QList<SkillInfo> skills;
    QList<QString> warnings;

    QList<QString> localAgentIds() const;
    QList<QString> localSkillIds() const;
};

// Loads the package-local agents ("agents/", through the agent loader) and skills (every
// "SKILL.md" below "skills/", read on a worker) of the scenario's folder. A location that is
// blank or URL-like ("://"), or a folder that does not exist, gives an empty package; every
// problem is a warning of the package, nothing throws. UI thread.
class ScenarioPackageResolver {
public:
    using AgentLoading = std::function<QCoro::Task<QList<VelmicAgent>>(const QString& directory)>;

    ScenarioPackageResolver();
    explicit ScenarioPackageResolver(AgentLoading loadAgents);

    QCoro::Task<ScenarioPackage> load(VelmicScenario scenario) const;

private:
    AgentLoading _loadAgents;
};

}  // namespace velmora
