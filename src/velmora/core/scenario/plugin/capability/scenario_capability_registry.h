#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "velmora/core/scenario/plugin/capability/scenario_capability_kind.h"
#include "velmora/core/utils/insertion_ordered_map.h"

namespace velmora {

class ScenarioCapabilityProvider;

// The capability providers one host bench offers its scenario apps, by provider id. A registry
// never forgets a provider; a bench builds a new one instead. Copies share the providers.
class ScenarioCapabilityRegistry {
public:
    // Stores a non-null provider under its descriptor id. Throws std::invalid_argument "Scenario
    // capability id and owner are required." for a blank id or owner, "Scenario capability
    // requires apiVersion and domains." for an apiVersion below 1 or no domain, and
    // framework::StateError "Duplicate Scenario capability provider: " + id for a taken id.
    void registerProvider(std::shared_ptr<ScenarioCapabilityProvider> provider);

    // The provider stored under `providerId` when it serves `kind` and allows `domain` (exactly).
    // Throws ScenarioAppFailure providerMissing, detail kind name + ":" + providerId.
    std::shared_ptr<ScenarioCapabilityProvider> resolve(const QString& domain,
                                                        const QString& providerId,
                                                        ScenarioCapabilityKind kind) const;

    // In registration order.
    QList<std::shared_ptr<ScenarioCapabilityProvider>> providers() const;

private:
    InsertionOrderedMap<std::shared_ptr<ScenarioCapabilityProvider>> _providers;
};

}  // namespace velmora
