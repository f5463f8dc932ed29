#pragma once

#include <QHash>
#include <QString>
#include <QUrlQuery>
#include <memory>

#include "agent_benches/zareve/sources/zareve_source_evidence.h"

namespace framework {
class HttpClient;
}

namespace agent_benches {

// Where the provider reaches PubMed; settings, so a stand-in can take NCBI's place.
struct PubMedZareveSourceSettings {
    QString eutilsBaseUrl = QStringLiteral("https://eutils.ncbi.nlm.nih.gov");
    // An https address ending in "/"; a hit's landing page is this, its PubMed id and "/".
    QString landingBaseUrl = QStringLiteral("https://pubmed.ncbi.nlm.nih.gov/");
};

// Searches PubMed through NCBI's E-utilities (esearch for the ids, esummary for their titles);
// every hit is metadata only, and a fetch stages the hit's metadata as metadata.json without
// downloading anything. 30 searches and 30 fetches per instance. UI thread only.
class PubMedZareveSourceProvider : public ZareveSourceProvider {
public:
    static constexpr int kSearchAllowance = 30;
    static constexpr int kFetchAllowance = 30;

    explicit PubMedZareveSourceProvider(QString stagingDirectory,
                                        PubMedZareveSourceSettings settings = {});
    ~PubMedZareveSourceProvider() override;
    static ZareveSourceProviderDescriptor providerDescriptor();

    QCoro::Task<ZareveSourceSearchPage> search(ZareveSourceSearchRequest request,
                                               framework::CancelToken cancel = {}) override;
    QCoro::Task<ZareveFetchedSource> fetch(ZareveSourceFetchRequest request,
                                           framework::CancelToken cancel = {}) override;

    // The summary of one PubMed id from esummary's "result": none for a summary that is no object
    // or has a blank title, or one that breaks a hit's rules.
    static std::optional<ZareveSourceHit> hitFromSummary(
        const QString& pmid, const Json& summary, const PubMedZareveSourceSettings& settings);

private:
    // The decoded body of one GET; rateLimited for a 429, transport for any other failure.
    QCoro::Task<Json> get(QString path, QUrlQuery query, framework::CancelToken cancel);

    PubMedZareveSourceSettings _settings;
    std::unique_ptr<framework::HttpClient> _client;
    QHash<QString, ZareveSourceHit> _hits;
};

}  // namespace agent_benches
