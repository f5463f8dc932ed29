#pragma once

#include <QCoroTask>

#include "velmora/core/scenario/plugin/capability/scenario_capability_registry.h"
#include "velmora/core/scenario/plugin/scenario_app_composition.h"
#include "velmora/core/scenario/plugin/scenario_resource_preflight.h"
#include "velmora/core/scenario/plugin/scenario_subject_preflight.h"

namespace velmora {

class ScenarioResources;

// Turns a manifest, its scenario and a subject into a composition over a bench's capability
// providers. Keeps no state between calls and acquires nothing.
class ScenarioAppResolver {
public:
    // Without a resource registry the scenario is not looked up in it; a given one must outlive
    // the resolver.
    explicit ScenarioAppResolver(ScenarioCapabilityRegistry capabilityRegistry,
                                 const ScenarioResources* resourceRegistry = nullptr);

    // Checks identity, subject, registry resources, one provider per kind and the policy, then
    // evaluates the policy; a denying decision fails (dependencyUnsatisfied, "Policy denied: " +
    // its policyDecision, detail the policy provider's id). Throws ScenarioAppFailure. The
    // resolver must outlive the task.
    QCoro::Task<ScenarioAppComposition> resolve(ScenarioPluginManifest manifest,
                                                VelmicScenario scenario, ScenarioSubjectRef subject,
                                                bool workspaceReady) const;

private:
    ScenarioCapabilityRegistry _capabilityRegistry;
    ScenarioSubjectPreflight _subjectPreflight;
    ScenarioResourcePreflight _resourcePreflight;
    const ScenarioResources* _resourceRegistry;
};

}  // namespace velmora
