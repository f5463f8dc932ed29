#pragma once

#include <QHash>
#include <QString>
#include <memory>

#include "agent_benches/zareve/sources/zareve_source_evidence.h"

namespace framework {
class HttpClient;
}

namespace agent_benches {

// Where the provider reaches OpenAlex; settings, so a stand-in can take its place.
struct OpenAlexZareveSourceSettings {
    QString worksBaseUrl = QStringLiteral("https://api.openalex.org");
    // An https address ending in "/"; a hit's landing page is this and the OpenAlex id.
    QString landingBaseUrl = QStringLiteral("https://openalex.org/");
    QString doiResolverPrefix = QStringLiteral("https://doi.org/");
};

// Searches OpenAlex for works with an author institution in China, in Chinese when the query
// asks for it; metadata only, a fetch stages the hit's metadata. 30 searches and 30 fetches per
// instance. UI thread only.
class OpenAlexChinaZareveSourceProvider : public ZareveSourceProvider {
public:
    static constexpr int kSearchAllowance = 30;
    static constexpr int kFetchAllowance = 30;

    explicit OpenAlexChinaZareveSourceProvider(QString stagingDirectory,
                                               OpenAlexZareveSourceSettings settings = {});
    ~OpenAlexChinaZareveSourceProvider() override;
    static ZareveSourceProviderDescriptor providerDescriptor();

    QCoro::Task<ZareveSourceSearchPage> search(ZareveSourceSearchRequest request,
                                               framework::CancelToken cancel = {}) override;
    QCoro::Task<ZareveFetchedSource> fetch(ZareveSourceFetchRequest request,
                                           framework::CancelToken cancel = {}) override;

    // One element of the answer's "results": none for a work without id or title, or one that
    // breaks a hit's rules.
    static std::optional<ZareveSourceHit> hitFromWork(const Json& work,
                                                      const OpenAlexZareveSourceSettings& settings);

private:
    OpenAlexZareveSourceSettings _settings;
    std::unique_ptr<framework::HttpClient> _client;
    QHash<QString, ZareveSourceHit> _hits;
};

}  // namespace agent_benches
