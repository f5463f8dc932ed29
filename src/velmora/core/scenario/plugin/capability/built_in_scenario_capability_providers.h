#pragma once

#include "velmora/core/scenario/plugin/capability/scenario_capability_provider.h"

namespace velmora {

// A provider of the framework's own sets: it holds no resource, so its lease releases nothing.
class BuiltInScenarioCapabilityProvider : public ScenarioCapabilityProvider {
public:
    explicit BuiltInScenarioCapabilityProvider(ScenarioCapabilityDescriptor descriptor);

    const ScenarioCapabilityDescriptor& descriptor() const override { return _descriptor; }
    // Completes at once with a lease under the descriptor id.
    QCoro::Task<std::unique_ptr<ScenarioResourceLease>> activate() override;

private:
    ScenarioCapabilityDescriptor _descriptor;
};

// The policy provider of the framework's own sets: a fixed decision.
class BuiltInSideEffectPolicyProvider : public SideEffectPolicyProvider {
public:
    BuiltInSideEffectPolicyProvider(ScenarioCapabilityDescriptor descriptor,
                                    ScenarioPolicyDecision decision);

    const ScenarioCapabilityDescriptor& descriptor() const override { return _descriptor; }
    QCoro::Task<std::unique_ptr<ScenarioResourceLease>> activate() override;
    // Completes at once with the fixed decision.
    QCoro::Task<ScenarioPolicyDecision> evaluate() override;

private:
    ScenarioCapabilityDescriptor _descriptor;
    ScenarioPolicyDecision _decision;
};

}  // namespace velmora
