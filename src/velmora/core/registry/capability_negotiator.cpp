#include "velmora/core/registry/capability_negotiator.h"

#include <QStringList>
#include <algorithm>

#include "velmora/core/registry/registry_logging.h"
#include "velmora/core/registry/resource_registry.h"

namespace velmora {

namespace {

int originRank(models::ResourceOriginKind kind) {
    switch (kind) {
        case models::ResourceOriginKind::builtin:
            return 0;
        case models::ResourceOriginKind::harness:
            return 1;
        case models::ResourceOriginKind::market:
            return 2;
        case models::ResourceOriginKind::local:
            return 3;
        case models::ResourceOriginKind::aiGenerated:
            return 4;
    }
    return 5;
}

bool better(const std::shared_ptr<models::Resource>& a,
            const std::shared_ptr<models::Resource>& b) {
    const int byVersion = a->urn().version().compareTo(b->urn().version());
    if (byVersion != 0) return byVersion > 0;
    return originRank(a->origin().kind) < originRank(b->origin().kind);
}

}  // namespace

QList<std::shared_ptr<models::Resource>> NegotiationResult::providerResources() const {
    QList<std::shared_ptr<models::Resource>> providers;
    for (const auto& entry : chosen) {
        const std::shared_ptr<models::Resource>& provider = entry.second;
        const bool known = std::any_of(providers.begin(), providers.end(),
                                       [&](const auto& p) { return *p == *provider; });
        if (!known) providers.append(provider);
    }
    return providers;
}

QString NegotiationResult::toString() const {
    return QStringLiteral("NegotiationResult(resolved: %1, unresolved: [%2])")
        .arg(chosen.size())
        .arg(QStringList(unresolved).join(QStringLiteral(", ")));
}

CapabilityNegotiator::CapabilityNegotiator(std::shared_ptr<ResourceRegistry> registry)
    : _registry(std::move(registry)) {}

NegotiationResult CapabilityNegotiator::negotiate(
    const QList<QString>& capabilities, const std::optional<models::ResourceUrn>& requester) {
    NegotiationResult result;
    for (const QString& capability : capabilities) {
        QList<std::shared_ptr<models::Resource>> providers =
            _registry ? _registry->providingCapability(capability)
                      : QList<std::shared_ptr<models::Resource>>{};
        if (providers.isEmpty()) {
            result.unresolved.append(capability);
            qCWarning(lcVelmoraRegistry).noquote()
                << "CapabilityNegotiator: capability \"" + capability + "\" not satisfied" +
                       (requester ? " (requester: " + requester->toString() + ")" : QString());
            continue;
        }
        std::stable_sort(providers.begin(), providers.end(), better);
        result.chosen.append({capability, providers.first()});
        qCDebug(lcVelmoraRegistry).noquote()
            << "CapabilityNegotiator: " + capability + " → " + providers.first()->urn().toString();
    }
    return result;
}

}  // namespace velmora
