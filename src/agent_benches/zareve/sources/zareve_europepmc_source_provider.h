#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>

#include "agent_benches/zareve/sources/zareve_source_evidence.h"

namespace framework {
class HttpClient;
}

namespace agent_benches {

// Where the provider reaches Europe PMC; settings, so a stand-in can take its place.
struct EuropePmcZareveSourceSettings {
    QString serviceBaseUrl = QStringLiteral("https://www.ebi.ac.uk");
    QString landingBaseUrl = QStringLiteral("https://europepmc.org");
};

// Searches Europe PMC; the one provider that can stage an open-access full text: a fetch keeps
// the article's XML beside a mechanical text extraction and a source manifest with digests, and a
// later toolset reuses a staged source after checking its manifest. 30 searches, 30 fetches and
// 20 MiB of full text per instance. UI thread only; a fetch stages its files on a worker thread,
// and the provider or the fetch's caller may go while it does: the staged source is then
// complete, and a provider that went does not remember it.
class EuropePmcZareveSourceProvider : public ZareveSourceProvider {
public:
    static constexpr int kSearchAllowance = 30;
    static constexpr int kFetchAllowance = 30;
    static constexpr qint64 kFullTextByteAllowance = 20 * 1024 * 1024;

    explicit EuropePmcZareveSourceProvider(QString stagingDirectory,
                                           EuropePmcZareveSourceSettings settings = {});
    ~EuropePmcZareveSourceProvider() override;
    static ZareveSourceProviderDescriptor providerDescriptor();

    QCoro::Task<ZareveSourceSearchPage> search(ZareveSourceSearchRequest request,
                                               framework::CancelToken cancel = {}) override;
    QCoro::Task<ZareveFetchedSource> fetch(ZareveSourceFetchRequest request,
                                           framework::CancelToken cancel = {}) override;

    // One element of the search answer's result list: none without an id, source or title;
    // none for an element that breaks a hit's rules; transport for an element that is no object.
    static std::optional<ZareveSourceHit> hitFromResult(
        const Json& row, const EuropePmcZareveSourceSettings& settings);

private:
    // The staged XML's bytes, counted against the full-text allowance.
    QCoro::Task<QByteArray> downloadFullText(QString pmcid, framework::CancelToken cancel);
    QCoro::Task<ZareveFetchedSource> stage(ZareveSourceHit hit, QString batchId, QString folder,
                                           framework::CancelToken cancel);
    // The fetched source of a folder an earlier toolset staged for the hit, or none.
    std::optional<ZareveFetchedSource> restore(const ZareveSourceHit& hit, const QString& batchId,
                                               const QString& folder) const;

    EuropePmcZareveSourceSettings _settings;
    std::unique_ptr<framework::HttpClient> _client;
    QHash<QString, ZareveSourceHit> _hits;
    QHash<QString, QSet<QString>> _shownByQuery;
    qint64 _downloadedBytes = 0;
    // Cancelled when the provider goes, so a fetch resumed after that touches it no more.
    framework::CancelToken _gone;
};

}  // namespace agent_benches
