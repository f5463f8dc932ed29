#include "velmora/core/scenario/plugin/capability/scenario_capability_registry.h"

#include <stdexcept>

#include "framework/core/errors.h"
#include "velmora/core/scenario/plugin/capability/scenario_app_failure.h"
#include "velmora/core/scenario/plugin/capability/scenario_capability_provider.h"

namespace velmora {

void ScenarioCapabilityRegistry::registerProvider(
    std::shared_ptr<ScenarioCapabilityProvider> provider) {
    const ScenarioCapabilityDescriptor& descriptor = provider->descriptor();
    if (descriptor.id.trimmed().isEmpty() || descriptor.owner.trimmed().isEmpty()) {
        throw std::invalid_argument("Scenario capability id and owner are required.");
    }
    if (descriptor.apiVersion < 1 || descriptor.domains.isEmpty()) {
        throw std::invalid_argument("Scenario capability requires apiVersion and domains.");
    }
    if (_providers.contains(descriptor.id)) {
        throw framework::StateError(QStringLiteral("Duplicate Scenario capability provider: ") +
                                    descriptor.id);
    }
    _providers.insert(descriptor.id, std::move(provider));
}

std::shared_ptr<ScenarioCapabilityProvider> ScenarioCapabilityRegistry::resolve(
    const QString& domain, const QString& providerId, ScenarioCapabilityKind kind) const {
    const QString kindName = scenarioCapabilityKindName(kind);
    const QString detail = kindName + QLatin1Char(':') + providerId;
    const auto* found = _providers.find(providerId);
    if (!found || (*found)->descriptor().kind != kind) {
        throw ScenarioAppFailure(
            ScenarioAppFailureCode::providerMissing,
            QStringLiteral("Required ") + kindName + QStringLiteral(" provider is not registered."),
            detail);
    }
    if (!(*found)->descriptor().supportsDomain(domain)) {
        throw ScenarioAppFailure(
            ScenarioAppFailureCode::providerMissing,
            QStringLiteral("Provider is not allowed for domain ") + domain + QLatin1Char('.'),
            detail);
    }
    return *found;
}

QList<std::shared_ptr<ScenarioCapabilityProvider>> ScenarioCapabilityRegistry::providers() const {
    QList<std::shared_ptr<ScenarioCapabilityProvider>> list;
    list.reserve(_providers.size());
    _providers.forEach([&](const QString&, const auto& provider) { list.append(provider); });
    return list;
}

}  // namespace velmora
