#include "velmora/core/scenario/plugin/scenario_app_resolver.h"

#include <QStringList>
#include <utility>

#include "velmora/core/scenario/plugin/capability/scenario_app_failure.h"
#include "velmora/core/scenario/scenario_resources.h"

namespace velmora {

ScenarioAppResolver::ScenarioAppResolver(ScenarioCapabilityRegistry capabilityRegistry,
                                         const ScenarioResources* resourceRegistry)
    : _capabilityRegistry(std::move(capabilityRegistry)), _resourceRegistry(resourceRegistry) {}

QCoro::Task<ScenarioAppComposition> ScenarioAppResolver::resolve(ScenarioPluginManifest manifest,
                                                                 VelmicScenario scenario,
                                                                 ScenarioSubjectRef subject,
                                                                 bool workspaceReady) const {
    if (scenario.id != manifest.scenarioId) {
        throw ScenarioAppFailure(
            ScenarioAppFailureCode::manifestInvalid,
            QStringLiteral("Manifest scenarioId does not match the selected Scenario."));
    }

    const ScenarioSubjectPreflightResult subjectCheck =
        _subjectPreflight.validate(manifest, subject, workspaceReady);
    if (!subjectCheck.succeeded()) {
        throw ScenarioAppFailure(
            subjectCheck.code == QStringLiteral("workspace_unavailable")
                ? ScenarioAppFailureCode::workspaceUnavailable
                : ScenarioAppFailureCode::subjectUnavailable,
            subjectCheck.message.value_or(QStringLiteral("Subject preflight failed.")));
    }

    if (_resourceRegistry) {
        const ScenarioResourcePreflightResult resourceCheck = _resourcePreflight.validate(
            ScenarioResourceInventory::fromRegistry(*_resourceRegistry), scenario);
        if (!resourceCheck.succeeded()) {
            throw ScenarioAppFailure(
                ScenarioAppFailureCode::dependencyUnsatisfied,
                QStringLiteral("HARNESS_RESOURCE_MISSING: ") +
                    QStringList(resourceCheck.missing).join(QStringLiteral(", ")),
                resourceCheck.missing.first());
        }
    }

    ScenarioAppComposition::Providers providers;
    for (ScenarioCapabilityKind kind : kScenarioCapabilityKinds) {
        const QString kindName = scenarioCapabilityKindName(kind);
        const std::optional<QString> providerId = manifest.provider(kindName);
        if (!providerId) {
            throw ScenarioAppFailure(ScenarioAppFailureCode::providerMissing,
                                     QStringLiteral("Manifest does not declare a ") + kindName +
                                         QStringLiteral(" provider."),
                                     kindName);
        }
        providers.append({kind, _capabilityRegistry.resolve(manifest.domain, *providerId, kind)});
    }

    std::shared_ptr<ScenarioCapabilityProvider> policyProvider;
    for (const auto& [kind, provider] : providers) {
        if (kind == ScenarioCapabilityKind::policy) policyProvider = provider;
    }
    const auto policy = std::dynamic_pointer_cast<SideEffectPolicyProvider>(policyProvider);
    if (!policy) {
        throw ScenarioAppFailure(
            ScenarioAppFailureCode::dependencyUnsatisfied,
            QStringLiteral("Policy provider does not implement SideEffectPolicyProvider."),
            policyProvider->descriptor().id);
    }

    QCoro::Task<ScenarioPolicyDecision> evaluation = policy->evaluate();
    ScenarioPolicyDecision decision = co_await std::move(evaluation);
    // A denying policy stops the app here, before any resource is acquired.
    if (!decision.allowed) {
        throw ScenarioAppFailure(ScenarioAppFailureCode::dependencyUnsatisfied,
                                 QStringLiteral("Policy denied: ") + decision.policyDecision,
                                 policy->descriptor().id);
    }

    QString workspaceId = subject.workspaceId;
    co_return ScenarioAppComposition{.scenario = std::move(scenario),
                                     .manifest = std::move(manifest),
                                     .subject = std::move(subject),
                                     .workspaceId = std::move(workspaceId),
                                     .providers = std::move(providers),
                                     .policyDecision = std::move(decision)};
}

}  // namespace velmora
