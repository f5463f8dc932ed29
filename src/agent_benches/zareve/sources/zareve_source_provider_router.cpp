#include "agent_benches/zareve/sources/zareve_source_provider_router.h"

#include <algorithm>

#include "agent_benches/zareve/common/zareve_bench_errors.h"

namespace agent_benches {

ZareveSourceProviderRouter::ZareveSourceProviderRouter(QList<ZareveSourceProviderBundle> bundles) {
    if (bundles.isEmpty()) {
        throw ZareveArgumentError(QStringLiteral("zareve_source.provider_catalog_empty"));
    }
    for (auto& bundle : bundles) {
        if (_bundles.contains(bundle.descriptor.id)) {
            throw ZareveArgumentError(QStringLiteral("zareve_source.provider_catalog_duplicate"));
        }
        _descriptors.append(bundle.descriptor);
        _bundles.insert(bundle.descriptor.id, std::move(bundle));
    }
}

const ZareveSourceProviderBundle& ZareveSourceProviderRouter::bundleFor(
    const QString& providerId) const {
    const auto it = _bundles.constFind(providerId);
    if (it == _bundles.constEnd()) {
        throw ZareveSourceException(ZareveSourceFailureCode::providerUnconfigured, providerId);
    }
    return *it;
}

QCoro::Task<ZareveSourceSearchPage> ZareveSourceProviderRouter::search(
    ZareveSourceSearchRequest request, framework::CancelToken cancel) {
    // The port is held here, so a toolset dropped mid-request cannot free it.
    std::shared_ptr<ZareveEvidenceExtractPort> port = bundleFor(request.providerId()).searchPort;
    QCoro::Task<ZareveSourceSearchPage> searching =
        port->search(std::move(request), std::move(cancel));
    co_return co_await std::move(searching);
}

QCoro::Task<ZareveFetchedSource> ZareveSourceProviderRouter::fetch(ZareveSourceFetchRequest request,
                                                                   framework::CancelToken cancel) {
    std::shared_ptr<ZareveEvidenceExtractPort> port = bundleFor(request.providerId()).fetchPort;
    QCoro::Task<ZareveFetchedSource> fetching = port->fetch(std::move(request), std::move(cancel));
    ZareveFetchedSource fetched = co_await std::move(fetching);
    _fetched.insert(fetched.artifact.id, fetched.artifact.digest);
    co_return fetched;
}

bool ZareveSourceProviderRouter::hasFetched(const ZareveArtifactRef& artifact) const {
    const auto it = _fetched.constFind(artifact.id);
    return it != _fetched.constEnd() && *it == artifact.digest;
}

QStringList zareveNormalizeProviderIds(const QStringList& providerIds) {
    QStringList ids;
    for (const QString& id : providerIds) {
        const QString trimmed = id.trimmed();
        if (!trimmed.isEmpty() && !ids.contains(trimmed)) ids.append(trimmed);
    }
    if (ids.isEmpty()) {
        throw ZareveArgumentError(QStringLiteral("zareve_source.provider_catalog_empty"));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

QStringList zareveProviderCatalogForInput(const QList<ZareveSourceProviderDescriptor>& descriptors,
                                          const QStringList& providerIds, const QString& input) {
    if (descriptors.isEmpty()) return providerIds;
    const ZareveSourceQueryIntent intent = ZareveSourceQueryIntent::fromText(input);
    QStringList lines;
    for (const auto& d : descriptors) {
        if (!d.matches(intent.region, intent.language)) continue;
        const bool typed =
            intent.requestedTypes.isEmpty() ||
            std::any_of(intent.requestedTypes.begin(), intent.requestedTypes.end(),
                        [&](const QString& type) { return d.resourceTypes.contains(type); });
        if (!typed) continue;
        const QString slash = QStringLiteral("/");
        lines.append(d.id + QStringLiteral("（") + d.label + QStringLiteral("；语言=") +
                     d.languages.join(slash) + QStringLiteral("；地区=") + d.regions.join(slash) +
                     QStringLiteral("；类型=") + d.resourceTypes.join(slash) +
                     QStringLiteral("；来源=") + d.sourceKind + QStringLiteral("；访问=") +
                     d.access + QStringLiteral("）"));
    }
    if (lines.isEmpty()) {
        lines.append(QStringLiteral("没有匹配的已配置来源（必须报告来源缺口）"));
    }
    return lines;
}

}  // namespace agent_benches
