#pragma once

#include <QList>
#include <QString>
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

    // The distinct chosen providers (by URN), in the order first chosen.
    QList<std::shared_ptr<models::Resource>> providerResources() const;
    // "NegotiationResult(resolved: n, unresolved: [a, b])".
    QString toString() const;
};

// Matches required capabilities to the registry's resources that provide them: the highest
// version, then builtin, harness, market, local, aiGenerated. Created after login over the
// registry; UI thread only.
class CapabilityNegotiator {
public:
    explicit CapabilityNegotiator(std::shared_ptr<ResourceRegistry> registry);
    std::shared_ptr<ResourceRegistry> registry() const { return _registry; }
    // The preferred provider of each capability; one with none is unresolved (logged, naming the
    // requester when given). An empty request gives an empty result without a log line.
    NegotiationResult negotiate(const QList<QString>& capabilities,
                                const std::optional<models::ResourceUrn>& requester);

private:
    std::shared_ptr<ResourceRegistry> _registry;
};

}  // namespace velmora
