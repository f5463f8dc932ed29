#pragma once

#include <QList>
#include <QString>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "models/resource/resource.h"

namespace velmora {

class ResourceRegistry;

// The providers chosen for requested capabilities.
struct NegotiationResult {
    // Capability → the chosen provider, in request order.
    QList<std::pair<QString, std::shared_ptr<models::Resource>>> chosen;
    QList<QString> unresolved;

    // The distinct chosen providers, in order.
    QList<std::shared_ptr<models::Resource>> providerResources() const {
        QList<std::shared_ptr<models::Resource>> providers;
        for (const auto& entry : chosen) {
            const std::shared_ptr<models::Resource>& provider = entry.second;
            const bool known = std::any_of(providers.begin(), providers.end(),
                                           [&](const auto& p) { return *p == *provider; });
            if (!known) providers.append(provider);
        }
        return providers;
    }
};

// Matches required capabilities to the registry's resources that provide them. Registered
// after login; UI thread only.
class CapabilityNegotiator {
public:
    virtual ~CapabilityNegotiator() = default;

    virtual std::shared_ptr<ResourceRegistry> registry() const = 0;
    // The preferred provider of each capability; one with none is unresolved (logged). An empty
    // request gives an empty result.
    virtual NegotiationResult negotiate(const QList<QString>& capabilities,
                                        const std::optional<models::ResourceUrn>& requester) = 0;
};

}  // namespace velmora
