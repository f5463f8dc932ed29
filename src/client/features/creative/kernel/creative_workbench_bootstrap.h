#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "agent_benches/creative/shell/creative_bench_author_state.h"
#include "velmora/core/scenario/plugin/scenario_app_activator.h"
#include "velmora/core/scenario/plugin/scenario_app_composition.h"

namespace velmora {
class ResourceRegistry;
}

namespace client {

class ResearchAccountCreativeBindingResolver;

// A proven card-workflow launch. It owns the activation's provider leases; whoever holds it
// disposes it exactly once.
struct CreativeWorkbenchLaunch {
    agent_benches::CreativeBenchHostBinding binding;
    velmora::ScenarioAppComposition composition;
    velmora::ScenarioAppActivation activation;

    // Disposes the run handle, which releases every lease.
    QCoro::Task<> dispose();
};

// Proves that the installed "creative-bench" scenario is exactly the one this application was
// built for, binds it to the account and activates its providers. Keeps no state: every launch
// repeats each step.
class CreativeWorkbenchBootstrap {
public:
    // Both must outlive the bootstrap and its launches.
    CreativeWorkbenchBootstrap(velmora::ResourceRegistry& registry,
                               ResearchAccountCreativeBindingResolver& bindingResolver,
                               velmora::ScenarioAppActivator activator = {});

    // Throws framework::StateError with one of the bench's codes
    // ("creative_bench.resource_registry_unavailable",
    // "creative_bench.resource_registry_refresh_failed:<text>",
    // "creative_bench.scenario_unavailable", "creative_bench.scenario_ambiguous",
    // "creative_bench.manifest_contract_invalid", "creative_bench.provider_not_allowed:<kind>"),
    // or a called step's failure unchanged.
    QCoro::Task<CreativeWorkbenchLaunch> launch();

    // The one active "creative-bench" scenario of type 8 delivering to "scenario-card".
    static velmora::VelmicScenario _selectScenario(const QList<velmora::VelmicScenario>& active);
    // Domain, profile type and host scope first, then each provider in kind order.
    static void _verifyManifest(const velmora::ScenarioPluginManifest& manifest);
    // The provider id the bench requires for a capability kind.
    static QString requiredProviderId(velmora::ScenarioCapabilityKind kind);

private:
    velmora::ResourceRegistry& _registry;
    ResearchAccountCreativeBindingResolver& _bindingResolver;
    velmora::ScenarioAppActivator _activator;
};

}  // namespace client
