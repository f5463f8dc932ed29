#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "agent_benches/zareve/sources/zareve_source_evidence.h"

namespace agent_benches {

// Routes each search and fetch to the provider its request names.
class ZareveSourceProviderRouter : public ZareveEvidenceExtractPort {
public:
    // Throws ZareveArgumentError "zareve_source.provider_catalog_empty" for no bundles and
    // "zareve_source.provider_catalog_duplicate" for two with one id.
    explicit ZareveSourceProviderRouter(QList<ZareveSourceProviderBundle> bundles);

    // In the order of the bundles.
    const QList<ZareveSourceProviderDescriptor>& descriptors() const { return _descriptors; }
    // An id without a bundle fails with ZareveSourceException providerUnconfigured.
    QCoro::Task<ZareveSourceSearchPage> search(ZareveSourceSearchRequest request,
                                               framework::CancelToken cancel = {}) override;
    // Also remembers the returned artifact, so only sources this toolset fetched are recorded.
    QCoro::Task<ZareveFetchedSource> fetch(ZareveSourceFetchRequest request,
                                           framework::CancelToken cancel = {}) override;
    // True when a fetch of this router returned an artifact with this id and digest.
    bool hasFetched(const ZareveArtifactRef& artifact) const;

private:
    const ZareveSourceProviderBundle& bundleFor(const QString& providerId) const;

    QMap<QString, ZareveSourceProviderBundle> _bundles;
    QList<ZareveSourceProviderDescriptor> _descriptors;
    // Artifact id to digest of every fetch returned.
    QHash<QString, QString> _fetched;
};

// Trimmed, without empty ids and duplicates, sorted; throws ZareveArgumentError
// "zareve_source.provider_catalog_empty" when nothing remains.
QStringList zareveNormalizeProviderIds(const QStringList& providerIds);

// The lines of "可用来源：" in the task prompt: without descriptors the provider ids; else the
// descriptors the input's intent matches, one line each, or the single source-gap line.
QStringList zareveProviderCatalogForInput(const QList<ZareveSourceProviderDescriptor>& descriptors,
                                          const QStringList& providerIds, const QString& input);

}  // namespace agent_benches
