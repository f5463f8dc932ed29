#include "client/features/creative/kernel/creative_workbench_bootstrap.h"

#include <exception>

#include "client/features/creative/kernel/research_account_creative_binding_resolver.h"
#include "framework/core/errors.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/scenario/plugin/capability/built_in_scenario_capability_registries.h"
#include "velmora/core/scenario/plugin/scenario_app_resolver.h"
#include "velmora/core/scenario/plugin/scenario_plugin_manifest.h"
#include "velmora/core/scenario/scenario_type_resolver.h"

namespace client {

using velmora::ScenarioCapabilityKind;

QCoro::Task<> CreativeWorkbenchLaunch::dispose() {
    if (activation.handle) co_await activation.handle->dispose();
}

CreativeWorkbenchBootstrap::CreativeWorkbenchBootstrap(
    velmora::ResourceRegistry& registry, ResearchAccountCreativeBindingResolver& bindingResolver,
    velmora::ScenarioAppActivator activator)
    : _registry(registry), _bindingResolver(bindingResolver), _activator(activator) {}

QString CreativeWorkbenchBootstrap::requiredProviderId(ScenarioCapabilityKind kind) {
    return QStringLiteral("velmora.creative-studio.") + velmora::scenarioCapabilityKindName(kind) +
           QStringLiteral(".v1");
}

velmora::VelmicScenario CreativeWorkbenchBootstrap::_selectScenario(
    const QList<velmora::VelmicScenario>& active) {
    const velmora::ScenarioWorkbenchQuery query = velmora::ScenarioWorkbenchQuery::cardWorkflow();
    QList<velmora::VelmicScenario> matching;
    for (const velmora::VelmicScenario& scenario : active) {
        if (scenario.id == QLatin1String("creative-bench") && query.matches(scenario)) {
            matching.append(scenario);
        }
    }
    if (matching.isEmpty()) throw framework::StateError("creative_bench.scenario_unavailable");
    // No tie-break by version or date: two enabled versions are an installation fault.
    if (matching.size() > 1) throw framework::StateError("creative_bench.scenario_ambiguous");
    return matching.first();
}

void CreativeWorkbenchBootstrap::_verifyManifest(const velmora::ScenarioPluginManifest& manifest) {
    if (manifest.domain != QLatin1String("creative-studio") ||
        manifest.profileType != QLatin1String("account") ||
        manifest.hostScope != QLatin1String("assistant-desktop")) {
        throw framework::StateError("creative_bench.manifest_contract_invalid");
    }
    for (const ScenarioCapabilityKind kind : velmora::kScenarioCapabilityKinds) {
        const QString name = velmora::scenarioCapabilityKindName(kind);
        if (manifest.provider(name) != requiredProviderId(kind)) {
            throw framework::StateError(QStringLiteral("creative_bench.provider_not_allowed:") +
                                        name);
        }
    }
}

QCoro::Task<CreativeWorkbenchLaunch> CreativeWorkbenchBootstrap::launch() {
    if (!_registry.isPreloaded()) {
        throw framework::StateError("creative_bench.resource_registry_unavailable");
    }
    QString refreshFailure;
    try {
        // Named: g++ destroys a temporary argument of a call inside co_await twice.
        velmora::ResourceNamespace system =
            velmora::ResourceNamespace::system(_registry.activeLanguage());
        co_await _registry.reloadNamespace(std::move(system));
    } catch (const std::exception& e) {
        refreshFailure = QString::fromUtf8(e.what());
    }
    if (!refreshFailure.isNull()) {
        throw framework::StateError(
            QStringLiteral("creative_bench.resource_registry_refresh_failed:") + refreshFailure);
    }
    const velmora::VelmicScenario scenario = _selectScenario(_registry.activeScenarios());
    velmora::ScenarioPluginManifest manifest =
        velmora::ScenarioPluginManifest::fromScenario(scenario);
    _verifyManifest(manifest);
    agent_benches::CreativeBenchHostBinding binding =
        co_await _bindingResolver.resolveAccountBinding();
    const velmora::ScenarioAppResolver resolver(
        velmora::createCreativeStudioScenarioCapabilityRegistry(), &_registry);
    const bool workspaceBound = !binding.subject.workspaceId.trimmed().isEmpty();
    velmora::ScenarioAppComposition composition =
        co_await resolver.resolve(std::move(manifest), scenario, binding.subject, workspaceBound);
    velmora::ScenarioAppActivation activation = co_await _activator.activate(composition);
    co_return CreativeWorkbenchLaunch{std::move(binding), std::move(composition),
                                      std::move(activation)};
}

}  // namespace client
