#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/scenario/scenario_resolution.h"
#include "velmora/core/scenario/scenario_resources.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/skills/skill_info.h"

namespace velmora {

// What a resolution takes besides the scenario and the language: the personal agent's namespace
// (the given murnId, else the registry's active one when includeActiveMurn) and what the
// scenario's own package holds (ScenarioPackageResolver).
struct ScenarioResolveOptions {
    std::optional<QString> murnId;
    bool includeActiveMurn = true;
    QList<VelmicAgent> localAgents;
    QList<SkillInfo> localSkills;
    QList<QString> packageWarnings;
};

// Resolves a scenario's agent reference and skill scope against its package-local agents and
// skills and the resource registry's active ones of a language and personal agent (without a
// registry only the package-local ones are found). Local items come first and win over the
// registry's of the same id or name; a "local:" reference finds only local items. Missing
// references are errors of the resolution (logged "Failed to fully resolve scenario …"), a weak
// definition gives warnings; nothing throws. The service locator holds it as a factory, so every
// lookup is a fresh resolver over the registry registered at that moment. UI thread only.
class ScenarioResolver {
public:
    using Options = ScenarioResolveOptions;

    explicit ScenarioResolver(std::shared_ptr<const ScenarioResources> registry = nullptr);
    virtual ~ScenarioResolver() = default;

    // `language` selects the registry's system namespace (none: its active language).
    virtual ScenarioResolution resolve(const VelmicScenario& scenario,
                                       const std::optional<QString>& language,
                                       const Options& options = {}) const;

private:
    std::shared_ptr<const ScenarioResources> _registry;
};

}  // namespace velmora
