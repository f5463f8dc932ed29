#pragma once

#include <QString>
#include <optional>

#include "velmora/core/scenario/scenario_resolution.h"
#include "velmora/core/scenario/velmic_scenario.h"

namespace velmora {

// Resolves a scenario's agent reference and skills against the resource registry's active
// agents and skills of a language and personal agent. The service locator holds it as a
// factory, so every lookup is a fresh resolver over the registry registered at that moment.
// UI thread only.
class ScenarioResolver {
public:
    virtual ~ScenarioResolver() = default;

    // Never fails: what cannot be resolved stays unresolved in the answer.
    virtual ScenarioResolution resolve(const VelmicScenario& scenario,
                                       const std::optional<QString>& language,
                                       const std::optional<QString>& murnId) const = 0;
};

}  // namespace velmora
