#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

#include "velmora/core/scenario/plugin/capability/scenario_capability_descriptor.h"
#include "velmora/core/scenario/plugin/capability/scenario_resource_lease.h"

namespace velmora {

// What a side-effect policy decided; `policyDecision` names the policy in force and goes into
// audit snapshots.
struct ScenarioPolicyDecision {
    bool allowed = false;
    QString policyDecision;

    bool operator==(const ScenarioPolicyDecision&) const = default;
};

// One capability of a scenario app, served by a host bench under a stable provider id.
class ScenarioCapabilityProvider {
public:
    virtual ~ScenarioCapabilityProvider() = default;

    // The same value on every call.
    virtual const ScenarioCapabilityDescriptor& descriptor() const = 0;
    // Grants the provider's resource; the caller owns the lease.
    virtual QCoro::Task<std::unique_ptr<ScenarioResourceLease>> activate() = 0;
};

// The provider of the kind policy: it also says whether the app may cause side effects.
class SideEffectPolicyProvider : public ScenarioCapabilityProvider {
public:
    virtual QCoro::Task<ScenarioPolicyDecision> evaluate() = 0;
};

}  // namespace velmora
