#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>

#include "agent_benches/zareve/production/zareve_production_batch.h"
#include "framework/core/json/json.h"
#include "framework/platform/cancel_token.h"

namespace agent_benches {

using framework::Json;

// In declaration order of the wire; the last two are raised by no operation yet.
enum class ZareveSourceFailureCode {
    providerUnconfigured,
    budgetExceeded,
    unauthorized,
    rateLimited,
    timeout,
    transport,
    hitUnavailable,
    fetchDenied,
    metadataOnlySource,
    extractionFailed
};
QString zareveWireName(ZareveSourceFailureCode value);

// An evidence provider's failure. what() is "ZareveSourceException(<code>)"; message() says more
// (for providerUnconfigured, the provider id).
class ZareveSourceException : public std::runtime_error {
public:
    ZareveSourceException(ZareveSourceFailureCode code, QString message);
    ZareveSourceFailureCode code() const { return _code; }
    const QString& message() const { return _message; }

private:
    ZareveSourceFailureCode _code;
    QString _message;
};

// Parses as a URI with the scheme "https" and a host: the rule of a hit's icon and image links.
bool isZareveHttpsUrl(const QString& text);

enum class ZareveSourceAvailability { metadataOnly, fullTextCandidate };
enum class ZareveSourceLicenseStatus { unknown, restricted, publicLicense, licensed };
enum class ZareveSourceFreshness { noLimit, oneDay, oneWeek, oneMonth, oneYear };
// "metadata_only" or "full_text_candidate".
QString zareveWireName(ZareveSourceAvailability value);
// "unknown", "restricted", "public" or "licensed".
QString zareveWireName(ZareveSourceLicenseStatus value);
QString zareveWireName(ZareveSourceFreshness value);

struct ZareveSourceHitFields {
    QString hitId;
    QString providerId;
    QString title;
    QString landingUrl;
    QString sourceType;
    ZareveSourceAvailability availability = ZareveSourceAvailability::metadataOnly;
    ZareveSourceLicenseStatus licenseStatus = ZareveSourceLicenseStatus::unknown;
    QString locator;
    std::optional<QString> summary;
    std::optional<QString> doi;
    std::optional<QString> pmid;
    std::optional<QString> pmcid;
    std::optional<QString> siteName;
    std::optional<QString> siteIconUrl;
    std::optional<QString> publishedAt;
    QStringList imageUrls;

    bool operator==(const ZareveSourceHitFields&) const = default;
};

// One search result. The constructor enforces the hit's rules and throws ZareveArgumentError
// named after the field ("hitId", "providerId", "sourceType", "locator", "id", "siteName",
// "siteIconUrl", "publishedAt", "imageUrls"), or "invalid discovery hit".
class ZareveSourceHit {
public:
    explicit ZareveSourceHit(ZareveSourceHitFields fields);
    const ZareveSourceHitFields& fields() const { return _f; }
    Json toJson() const;
    bool operator==(const ZareveSourceHit&) const = default;

private:
    ZareveSourceHitFields _f;
};

// The hit, or none when the fields break its rules: one bad row of a service's answer is skipped
// rather than failing the page.
std::optional<ZareveSourceHit> zareveHitOrSkipped(ZareveSourceHitFields fields);

// What a fetch staged: written as "zareve-source-fetch/v1".
struct ZareveFetchedSource {
    ZareveArtifactRef artifact;
    QString providerId;
    QString batchId;
    QString landingUrl;
    ZareveSourceAvailability availability = ZareveSourceAvailability::metadataOnly;
    ZareveSourceLicenseStatus licenseStatus = ZareveSourceLicenseStatus::unknown;
    QString locator;

    Json toJson() const;
};

// The search tool's arguments. The constructor checks the fields and throws ZareveArgumentError
// naming "providerId", "query", "limit", "cursor" or "site".
class ZareveSourceSearchRequest {
public:
    ZareveSourceSearchRequest(QString providerId, QString query, qint64 limit,
                              std::optional<QString> cursor, ZareveSourceFreshness freshness,
                              std::optional<QString> site);

    const QString& providerId() const { return _providerId; }
    const QString& query() const { return _query; }
    qint64 limit() const { return _limit; }
    const std::optional<QString>& cursor() const { return _cursor; }
    ZareveSourceFreshness freshness() const { return _freshness; }
    // As given; its rule is checked on the lower-cased text.
    const std::optional<QString>& site() const { return _site; }

    Json toJson() const;
    // Exactly the six keys (null for an absent cursor or site). Throws ZareveFormatError
    // ("expected object", "unknown or missing fields", "missing providerId", "missing query",
    // "invalid limit", "invalid cursor", "invalid freshness", "invalid site") or the
    // constructor's errors, each field in key order.
    static ZareveSourceSearchRequest fromJson(const Json& value);
    bool operator==(const ZareveSourceSearchRequest&) const = default;

private:
    QString _providerId;
    QString _query;
    qint64 _limit;
    std::optional<QString> _cursor;
    ZareveSourceFreshness _freshness;
    std::optional<QString> _site;
};

// The fetch tool's arguments; both ids stable, else ZareveArgumentError naming the key.
class ZareveSourceFetchRequest {
public:
    ZareveSourceFetchRequest(QString providerId, QString hitId);
    const QString& providerId() const { return _providerId; }
    const QString& hitId() const { return _hitId; }
    Json toJson() const;
    // Exactly the two keys. Throws ZareveFormatError "expected object", "unknown or missing
    // fields" or "missing <key>" for a key that is not text, or the constructor's errors.
    static ZareveSourceFetchRequest fromJson(const Json& value);
    bool operator==(const ZareveSourceFetchRequest&) const = default;

private:
    QString _providerId;
    QString _hitId;
};

// One page of search results, written as "zareve-source-search/v3".
struct ZareveSourceSearchPage {
    QString providerId;
    QString query;
    QList<ZareveSourceHit> items;
    std::optional<QString> nextCursor;

    Json toJson() const;
};

// Searches one literature or web-search service and stages what it fetches.
// `cancel` is the turn's: stopping the turn ends a call still waiting on a service.
class ZareveEvidenceExtractPort {
public:
    virtual ~ZareveEvidenceExtractPort() = default;
    virtual QCoro::Task<ZareveSourceSearchPage> search(ZareveSourceSearchRequest request,
                                                       framework::CancelToken cancel = {}) = 0;
    virtual QCoro::Task<ZareveFetchedSource> fetch(ZareveSourceFetchRequest request,
                                                   framework::CancelToken cancel = {}) = 0;
};

// What the agent and the task prompt are told of one provider. Lists keep their print order.
struct ZareveSourceProviderDescriptor {
    QString id;
    QString label;
    QStringList languages;
    QStringList regions;
    QStringList resourceTypes;
    bool fullText = false;
    QString sourceKind;
    QString access;
    qint64 order = 0;

    // False when a given language or region is not served.
    bool matches(const std::optional<QString>& region,
                 const std::optional<QString>& language) const;
    bool operator==(const ZareveSourceProviderDescriptor&) const = default;
};

struct ZareveSourceProviderBundle {
    ZareveSourceProviderDescriptor descriptor;
    std::shared_ptr<ZareveEvidenceExtractPort> searchPort;
    std::shared_ptr<ZareveEvidenceExtractPort> fetchPort;
};

// The part every provider shares: its descriptor, the library workspace it stages into, and the
// rules of one toolset's lifetime (the provider id check, the search and fetch allowances and the
// cache of completed fetches). Until a provider's service is wired, search and fetch fail with
// providerUnconfigured, naming the provider id.
class ZareveSourceProvider : public ZareveEvidenceExtractPort {
public:
    const ZareveSourceProviderDescriptor& descriptor() const { return _descriptor; }
    const QString& stagingDirectory() const { return _stagingDirectory; }
    QCoro::Task<ZareveSourceSearchPage> search(ZareveSourceSearchRequest request,
                                               framework::CancelToken cancel = {}) override;
    QCoro::Task<ZareveFetchedSource> fetch(ZareveSourceFetchRequest request,
                                           framework::CancelToken cancel = {}) override;

protected:
    ZareveSourceProvider(ZareveSourceProviderDescriptor descriptor, QString stagingDirectory);

    // providerUnconfigured unless the request names this provider.
    void requireOwnProvider(const QString& providerId) const;
    // budgetExceeded once `allowance` searches were counted; else counts this one.
    void countSearch(int allowance);
    // The fetch of that hit this instance completed before, or null.
    const ZareveFetchedSource* fetchedBefore(const QString& hitId) const;
    // budgetExceeded once `allowance` fetches were counted.
    void requireFetchAllowance(int allowance) const;
    void countFetch() { ++_fetchCount; }
    ZareveFetchedSource rememberFetch(const QString& hitId, ZareveFetchedSource fetched);
    // <staging root>/source-staging/retrieved/<batchId>; fetchDenied for a batch id that is not
    // one plain folder name.
    QString stagingFolder(const QString& batchId) const;
    // The whole fetch of a metadata-only provider: the provider id, a fetch made before, the
    // allowance, then a hit of `hits` (hitUnavailable otherwise; counted from here), staged as
    // metadata.json {"providerId", "hit", "classification", "note"} in the folder named by the
    // hit id without "<provider id>." (reused when it exists), and named by that file's digest.
    ZareveFetchedSource fetchMetadataOnly(const ZareveSourceFetchRequest& request,
                                          const QHash<QString, ZareveSourceHit>& hits,
                                          int allowance, const QString& note);

private:
    ZareveSourceProviderDescriptor _descriptor;
    QString _stagingDirectory;
    int _searchCount = 0;
    int _fetchCount = 0;
    QHash<QString, ZareveFetchedSource> _fetched;
};

// The provider as its own search and fetch port.
ZareveSourceProviderBundle zareveProviderBundle(std::shared_ptr<ZareveSourceProvider> provider);

// Every provider covers these, in print order.
QStringList zareveProviderResourceTypes();

// What a user's input asks for.
struct ZareveSourceQueryIntent {
    std::optional<QString> language;
    std::optional<QString> region;
    QStringList requestedTypes;

    static ZareveSourceQueryIntent fromText(const QString& text);
    bool operator==(const ZareveSourceQueryIntent&) const = default;
};

}  // namespace agent_benches
