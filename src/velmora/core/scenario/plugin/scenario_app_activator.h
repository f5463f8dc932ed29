#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "velmora/core/scenario/plugin/scenario_run_handle.h"

namespace velmora {

struct ScenarioAppComposition;

// The descriptor ids of the activated providers, subject first, artifact last.
struct ScenarioActivationReceipt {
    QList<QString> activatedProviders;
};

// An activated scenario app; the caller owns the handle and disposes it.
struct ScenarioAppActivation {
    std::unique_ptr<ScenarioRunHandle> handle;
    ScenarioActivationReceipt receipt;
};

class ScenarioAppActivator {
public:
    // Activates the composition's providers one after another in kind order into a new handle.
    // On a failure the leases acquired so far are released (last first; their failures ignored)
    // and a ScenarioAppFailure is thrown: the provider's own one unchanged, any other error as
    // activationFailed "Scenario activation failed: " + its text.
    QCoro::Task<ScenarioAppActivation> activate(ScenarioAppComposition composition) const;
};

}  // namespace velmora
