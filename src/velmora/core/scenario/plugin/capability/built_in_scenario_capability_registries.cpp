#include "velmora/core/scenario/plugin/capability/built_in_scenario_capability_registries.h"

#include <memory>

#include "velmora/core/scenario/plugin/capability/built_in_scenario_capability_providers.h"

namespace velmora {

namespace {

ScenarioCapabilityRegistry builtInCapabilityRegistry(const QString& setName, const QString& domain,
                                                     const QString& policyDecision) {
    const auto descriptorOf = [&](ScenarioCapabilityKind kind) {
        return ScenarioCapabilityDescriptor{
            .id = QStringLiteral("velmora.%1.%2.v1").arg(setName, scenarioCapabilityKindName(kind)),
            .kind = kind,
            .apiVersion = 1,
            .owner = QStringLiteral("velmora"),
            .domains = {domain}};
    };
    ScenarioCapabilityRegistry registry;
    for (ScenarioCapabilityKind kind : kScenarioCapabilityKinds) {
        if (kind == ScenarioCapabilityKind::policy) continue;
        registry.registerProvider(
            std::make_shared<BuiltInScenarioCapabilityProvider>(descriptorOf(kind)));
    }
    registry.registerProvider(std::make_shared<BuiltInSideEffectPolicyProvider>(
        descriptorOf(ScenarioCapabilityKind::policy),
        ScenarioPolicyDecision{.allowed = true, .policyDecision = policyDecision}));
    return registry;
}

}  // namespace

ScenarioCapabilityRegistry createCreativeStudioScenarioCapabilityRegistry() {
    return builtInCapabilityRegistry(QStringLiteral("creative-studio"),
                                     QStringLiteral("creative-studio"),
                                     QStringLiteral("creative_studio_draft_only"));
}

ScenarioCapabilityRegistry createZareveAuthoringScenarioCapabilityRegistry() {
    return builtInCapabilityRegistry(QStringLiteral("zareve-authoring"),
                                     QStringLiteral("zareve-bench"),
                                     QStringLiteral("zareve_authoring_draft_only"));
}

}  // namespace velmora
