#pragma once

#include <QHash>
#include <QString>
#include <memory>

#include "agent_benches/zareve/sources/zareve_source_evidence.h"

namespace framework {
class HttpClient;
}

namespace agent_benches {

enum class ZareveBochaSearchMode { web, ai };

// The web-search service, in its whole-web or AI-search mode; both need the account's key. The
// service's address is the "web_search_base_url" setting of the agent's own web search. Hits are
// discovery metadata: a fetch stages the result row as metadata.json and never downloads the
// page. 30 searches and 50 fetches per instance. UI thread only.
class BochaZareveSourceProvider : public ZareveSourceProvider {
public:
    static constexpr int kSearchAllowance = 30;
    static constexpr int kFetchAllowance = 50;

    // Throws ZareveArgumentError "apiKey" unless the trimmed key has 1 to 512 characters and no
    // whitespace; the key itself never enters the error.
    BochaZareveSourceProvider(const QString& apiKey, ZareveBochaSearchMode mode,
                              QString stagingDirectory);
    ~BochaZareveSourceProvider() override;
    static ZareveSourceProviderDescriptor providerDescriptor(ZareveBochaSearchMode mode);
    ZareveBochaSearchMode mode() const { return _mode; }

    QCoro::Task<ZareveSourceSearchPage> search(ZareveSourceSearchRequest request,
                                               framework::CancelToken cancel = {}) override;
    QCoro::Task<ZareveFetchedSource> fetch(ZareveSourceFetchRequest request,
                                           framework::CancelToken cancel = {}) override;

    // One result row of the service's answer for a query: none for a row that is no object or
    // lacks a title or an https URL, or that breaks a hit's rules.
    static std::optional<ZareveSourceHit> hitFromRow(const Json& row, const QString& providerId,
                                                     const QString& query);

private:
    struct BochaHit {
        ZareveSourceHit hit;
        Json webResult;
    };

    // The answer's body; its status mapped to unauthorized, rateLimited, timeout or transport.
    QCoro::Task<Json> post(Json body, framework::CancelToken cancel);

    QString _apiKey;
    ZareveBochaSearchMode _mode;
    std::unique_ptr<framework::HttpClient> _client;
    QHash<QString, BochaHit> _hits;
};

}  // namespace agent_benches
