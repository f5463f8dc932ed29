#include "agent_benches/zareve/sources/zareve_source_evidence.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <array>
#include <initializer_list>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "agent_benches/zareve/common/zareve_wire_names.h"
#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"

namespace agent_benches {

namespace {

constexpr std::array<const char*, 10> kFailureCodeNames = {
    "providerUnconfigured", "budgetExceeded", "unauthorized",
    "rateLimited",          "timeout",        "transport",
    "hitUnavailable",       "fetchDenied",    "metadataOnlySource",
    "extractionFailed"};
constexpr std::array<const char*, 2> kAvailabilityNames = {"metadata_only", "full_text_candidate"};
constexpr std::array<const char*, 4> kLicenseNames = {"unknown", "restricted", "public",
                                                      "licensed"};
constexpr std::array<const char*, 5> kFreshnessNames = {"noLimit", "oneDay", "oneWeek", "oneMonth",
                                                        "oneYear"};
constexpr qsizetype kMaxQueryLength = 500;
constexpr qsizetype kMaxCursorLength = 512;
constexpr qsizetype kMaxSiteLength = 253;
constexpr qsizetype kMaxHitIdLength = 200;
constexpr qsizetype kMaxSiteNameLength = 500;
constexpr qsizetype kMaxPublishedAtLength = 200;
constexpr qsizetype kMaxImageUrls = 20;

ZareveArgumentError argumentNamed(const char* name) {
    return ZareveArgumentError(QLatin1String(name));
}

bool isSiteName(const QString& lowered) {
    static const QRegularExpression pattern(
        QStringLiteral("^(?:[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\\.)+[a-z]{2,63}$"));
    return lowered.size() <= kMaxSiteLength && pattern.match(lowered).hasMatch();
}

// Present values must be text; absent and null read as none.
std::optional<QString> requestOptionalText(const Json& o, const char* key, const char* message) {
    const auto it = o.find(key);
    if (it == o.end()) throw ZareveFormatError(QLatin1String(message));
    if (it->is_null()) return std::nullopt;
    if (!it->is_string()) throw ZareveFormatError(QLatin1String(message));
    return framework::json::utf8Text(it->get<std::string>());
}

// A request object holds exactly its record's keys; a key set to null counts as present.
void requireRequestKeys(const Json& value, std::initializer_list<const char*> keys) {
    if (!value.is_object()) throw ZareveFormatError(QStringLiteral("expected object"));
    const bool exact = value.size() == keys.size() &&
                       std::all_of(keys.begin(), keys.end(),
                                   [&value](const char* key) { return value.contains(key); });
    if (!exact) throw ZareveFormatError(QStringLiteral("unknown or missing fields"));
}

QString requestId(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_string()) {
        throw ZareveFormatError(QStringLiteral("missing ") + QLatin1String(key));
    }
    return framework::json::utf8Text(it->get<std::string>());
}

}  // namespace

bool isZareveHttpsUrl(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QString zareveWireName(ZareveSourceFailureCode value) {
    return zareveNameOf(kFailureCodeNames, value);
}
QString zareveWireName(ZareveSourceAvailability value) {
    return zareveNameOf(kAvailabilityNames, value);
}
QString zareveWireName(ZareveSourceLicenseStatus value) {
    return zareveNameOf(kLicenseNames, value);
}
QString zareveWireName(ZareveSourceFreshness value) { return zareveNameOf(kFreshnessNames, value); }

ZareveSourceException::ZareveSourceException(ZareveSourceFailureCode code, QString message)
    : std::runtime_error(
          (QStringLiteral("ZareveSourceException(") + zareveWireName(code) + QLatin1Char(')'))
              .toStdString()),
      _code(code),
      _message(std::move(message)) {}

ZareveSourceHit::ZareveSourceHit(ZareveSourceHitFields fields) : _f(std::move(fields)) {
    if (!isZareveStableId(_f.hitId)) throw argumentNamed("hitId");
    if (!isZareveStableId(_f.providerId)) throw argumentNamed("providerId");
    // A hit names its provider, so a fetch request cannot steer one provider's hit to another.
    if (!_f.hitId.startsWith(_f.providerId + QLatin1Char('.'))) throw argumentNamed("hitId");
    if (_f.title.trimmed().isEmpty() || !_f.landingUrl.startsWith(QLatin1String("https://"))) {
        throw argumentNamed("invalid discovery hit");
    }
    static const QStringList kSourceTypes = {
        QStringLiteral("guideline"), QStringLiteral("consensus"), QStringLiteral("literature")};
    if (!kSourceTypes.contains(_f.sourceType)) throw argumentNamed("sourceType");
    if (_f.locator.trimmed().isEmpty()) throw argumentNamed("locator");
    for (const auto* id : {&_f.doi, &_f.pmid, &_f.pmcid}) {
        if (*id && (*id)->size() > kMaxHitIdLength) throw argumentNamed("id");
    }
    if (_f.siteName &&
        (_f.siteName->trimmed().isEmpty() || _f.siteName->size() > kMaxSiteNameLength)) {
        throw argumentNamed("siteName");
    }
    if (_f.siteIconUrl && !isZareveHttpsUrl(*_f.siteIconUrl)) {
        throw argumentNamed("siteIconUrl");
    }
    if (_f.publishedAt &&
        (_f.publishedAt->trimmed().isEmpty() || _f.publishedAt->size() > kMaxPublishedAtLength)) {
        throw argumentNamed("publishedAt");
    }
    if (_f.imageUrls.size() > kMaxImageUrls ||
        !std::all_of(_f.imageUrls.begin(), _f.imageUrls.end(), isZareveHttpsUrl)) {
        throw argumentNamed("imageUrls");
    }
}

std::optional<ZareveSourceHit> zareveHitOrSkipped(ZareveSourceHitFields fields) {
    try {
        return ZareveSourceHit(std::move(fields));
    } catch (const ZareveArgumentError&) {
        return std::nullopt;
    }
}

Json ZareveSourceHit::toJson() const {
    Json j = Json::object();
    j["hitId"] = _f.hitId;
    j["providerId"] = _f.providerId;
    j["title"] = _f.title;
    j["landingUrl"] = _f.landingUrl;
    j["sourceType"] = _f.sourceType;
    j["availability"] = zareveWireName(_f.availability);
    j["licenseStatus"] = zareveWireName(_f.licenseStatus);
    j["locator"] = _f.locator;
    j["summary"] = framework::json::orNull(_f.summary);
    j["doi"] = framework::json::orNull(_f.doi);
    j["pmid"] = framework::json::orNull(_f.pmid);
    j["pmcid"] = framework::json::orNull(_f.pmcid);
    j["siteName"] = framework::json::orNull(_f.siteName);
    j["siteIconUrl"] = framework::json::orNull(_f.siteIconUrl);
    j["publishedAt"] = framework::json::orNull(_f.publishedAt);
    Json images = Json::array();
    for (const QString& url : _f.imageUrls) images.push_back(url);
    j["imageUrls"] = std::move(images);
    return j;
}

Json ZareveFetchedSource::toJson() const {
    Json j = Json::object();
    j["schemaVersion"] = "zareve-source-fetch/v1";
    j["artifact"] = artifact.toJson();
    j["sourceId"] = artifact.id;
    j["providerId"] = providerId;
    j["batchId"] = batchId;
    j["landingUrl"] = landingUrl;
    j["availability"] = zareveWireName(availability);
    j["licenseStatus"] = zareveWireName(licenseStatus);
    j["locator"] = locator;
    return j;
}

ZareveSourceSearchRequest::ZareveSourceSearchRequest(QString providerId, QString query,
                                                     qint64 limit, std::optional<QString> cursor,
                                                     ZareveSourceFreshness freshness,
                                                     std::optional<QString> site)
    : _providerId(std::move(providerId)),
      _query(std::move(query)),
      _limit(limit),
      _cursor(std::move(cursor)),
      _freshness(freshness) {
    if (!isZareveStableId(_providerId)) throw argumentNamed("providerId");
    if (_query.trimmed().isEmpty() || _query.size() > kMaxQueryLength) {
        throw argumentNamed("query");
    }
    if (_limit < 1 || _limit > 50) throw argumentNamed("limit");
    // The cursor is opaque to the agent but must never name a path.
    if (_cursor && (_cursor->isEmpty() || _cursor->size() > kMaxCursorLength ||
                    _cursor->contains(QLatin1Char('/')) || _cursor->contains(QLatin1Char('\\')) ||
                    _cursor->contains(QLatin1String("..")))) {
        throw argumentNamed("cursor");
    }
    if (site) {
        if (!isSiteName(site->toLower())) throw argumentNamed("site");
        _site = std::move(site);
    }
}

Json ZareveSourceSearchRequest::toJson() const {
    Json j = Json::object();
    j["providerId"] = _providerId;
    j["query"] = _query;
    j["limit"] = _limit;
    j["cursor"] = framework::json::orNull(_cursor);
    j["freshness"] = zareveWireName(_freshness);
    j["site"] = framework::json::orNull(_site);
    return j;
}

ZareveSourceSearchRequest ZareveSourceSearchRequest::fromJson(const Json& value) {
    requireRequestKeys(value, {"providerId", "query", "limit", "cursor", "freshness", "site"});
    const QString providerId = requestId(value, "providerId");
    if (!isZareveStableId(providerId)) throw argumentNamed("providerId");
    const auto query = value.find("query");
    if (query == value.end() || !query->is_string() ||
        framework::json::utf8Text(query->get<std::string>()).trimmed().isEmpty()) {
        throw ZareveFormatError(QStringLiteral("missing query"));
    }
    const auto limit = value.find("limit");
    if (limit == value.end() || !limit->is_number_integer() || limit->get<std::int64_t>() < 1 ||
        limit->get<std::int64_t>() > 50) {
        throw ZareveFormatError(QStringLiteral("invalid limit"));
    }
    auto cursor = requestOptionalText(value, "cursor", "invalid cursor");
    const auto freshness = value.find("freshness");
    const auto freshnessValue =
        freshness != value.end() && freshness->is_string()
            ? zareveValueNamed<ZareveSourceFreshness>(
                  kFreshnessNames, framework::json::utf8Text(freshness->get<std::string>()))
            : std::nullopt;
    if (!freshnessValue) throw ZareveFormatError(QStringLiteral("invalid freshness"));
    auto site = requestOptionalText(value, "site", "invalid site");
    return ZareveSourceSearchRequest(
        providerId, framework::json::utf8Text(query->get<std::string>()),
        limit->get<std::int64_t>(), std::move(cursor), *freshnessValue, std::move(site));
}

ZareveSourceFetchRequest::ZareveSourceFetchRequest(QString providerId, QString hitId)
    : _providerId(std::move(providerId)), _hitId(std::move(hitId)) {
    if (!isZareveStableId(_providerId)) throw argumentNamed("providerId");
    if (!isZareveStableId(_hitId)) throw argumentNamed("hitId");
}

Json ZareveSourceFetchRequest::toJson() const {
    Json j = Json::object();
    j["providerId"] = _providerId;
    j["hitId"] = _hitId;
    return j;
}

ZareveSourceFetchRequest ZareveSourceFetchRequest::fromJson(const Json& value) {
    requireRequestKeys(value, {"providerId", "hitId"});
    QString providerId = requestId(value, "providerId");
    if (!isZareveStableId(providerId)) throw argumentNamed("providerId");
    QString hitId = requestId(value, "hitId");
    return ZareveSourceFetchRequest(std::move(providerId), std::move(hitId));
}

Json ZareveSourceSearchPage::toJson() const {
    Json hits = Json::array();
    for (const auto& hit : items) hits.push_back(hit.toJson());
    Json j = Json::object();
    j["schemaVersion"] = "zareve-source-search/v3";
    j["providerId"] = providerId;
    j["query"] = query;
    j["items"] = std::move(hits);
    j["nextCursor"] = framework::json::orNull(nextCursor);
    return j;
}

bool ZareveSourceProviderDescriptor::matches(const std::optional<QString>& region,
                                             const std::optional<QString>& language) const {
    if (language && !languages.contains(*language)) return false;
    if (region && !regions.contains(*region)) return false;
    return true;
}

ZareveSourceProvider::ZareveSourceProvider(ZareveSourceProviderDescriptor descriptor,
                                           QString stagingDirectory)
    : _descriptor(std::move(descriptor)), _stagingDirectory(std::move(stagingDirectory)) {}

QCoro::Task<ZareveSourceSearchPage> ZareveSourceProvider::search(ZareveSourceSearchRequest,
                                                                 framework::CancelToken) {
    throw ZareveSourceException(ZareveSourceFailureCode::providerUnconfigured, _descriptor.id);
    co_return ZareveSourceSearchPage{};
}

QCoro::Task<ZareveFetchedSource> ZareveSourceProvider::fetch(ZareveSourceFetchRequest,
                                                             framework::CancelToken) {
    throw ZareveSourceException(ZareveSourceFailureCode::providerUnconfigured, _descriptor.id);
    co_return ZareveFetchedSource{};
}

void ZareveSourceProvider::requireOwnProvider(const QString& providerId) const {
    if (providerId != _descriptor.id)
        throw ZareveSourceException(ZareveSourceFailureCode::providerUnconfigured, providerId);
}

void ZareveSourceProvider::countSearch(int allowance) {
    if (_searchCount >= allowance)
        throw ZareveSourceException(ZareveSourceFailureCode::budgetExceeded, _descriptor.id);
    ++_searchCount;
}

const ZareveFetchedSource* ZareveSourceProvider::fetchedBefore(const QString& hitId) const {
    const auto it = _fetched.constFind(hitId);
    return it == _fetched.constEnd() ? nullptr : &*it;
}

void ZareveSourceProvider::requireFetchAllowance(int allowance) const {
    if (_fetchCount >= allowance)
        throw ZareveSourceException(ZareveSourceFailureCode::budgetExceeded, _descriptor.id);
}

ZareveFetchedSource ZareveSourceProvider::rememberFetch(const QString& hitId,
                                                        ZareveFetchedSource fetched) {
    _fetched.insert(hitId, fetched);
    return fetched;
}

QString ZareveSourceProvider::stagingFolder(const QString& batchId) const {
    if (batchId.isEmpty() || batchId == QLatin1String(".") || batchId == QLatin1String("..") ||
        batchId.contains(QLatin1Char('/')) || batchId.contains(QLatin1Char('\\')))
        throw ZareveSourceException(ZareveSourceFailureCode::fetchDenied, batchId);
    const QDir retrieved(QDir(QDir(_stagingDirectory).filePath(QStringLiteral("source-staging")))
                             .filePath(QStringLiteral("retrieved")));
    return retrieved.filePath(batchId);
}

ZareveFetchedSource ZareveSourceProvider::fetchMetadataOnly(
    const ZareveSourceFetchRequest& request, const QHash<QString, ZareveSourceHit>& hits,
    int allowance, const QString& note) {
    requireOwnProvider(request.providerId());
    if (const ZareveFetchedSource* done = fetchedBefore(request.hitId())) return *done;
    requireFetchAllowance(allowance);
    const auto cached = hits.constFind(request.hitId());
    if (cached == hits.constEnd())
        throw ZareveSourceException(ZareveSourceFailureCode::hitUnavailable, request.hitId());
    countFetch();
    const ZareveSourceHitFields& f = cached->fields();
    QString batchId = f.hitId;
    batchId.remove(batchId.indexOf(_descriptor.id + QLatin1Char('.')), _descriptor.id.size() + 1);
    const QString folder = stagingFolder(batchId);
    if (!QDir().mkpath(folder))
        throw framework::IoError(QStringLiteral("cannot create the staging folder ") + batchId);
    const Json metadata{{"providerId", _descriptor.id},
                        {"hit", cached->toJson()},
                        {"classification", "metadata_only"},
                        {"note", note}};
    const QByteArray bytes = QByteArray::fromStdString(metadata.dump(2));
    framework::writeFileAtomically(QDir(folder).filePath(QStringLiteral("metadata.json")), bytes);
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    return rememberFetch(f.hitId, ZareveFetchedSource{{QStringLiteral("source.") + _descriptor.id +
                                                           QLatin1Char('-') + batchId,
                                                       QStringLiteral("sha256:") + digest},
                                                      _descriptor.id,
                                                      batchId,
                                                      f.landingUrl,
                                                      ZareveSourceAvailability::metadataOnly,
                                                      ZareveSourceLicenseStatus::unknown,
                                                      f.locator});
}

ZareveSourceProviderBundle zareveProviderBundle(std::shared_ptr<ZareveSourceProvider> provider) {
    ZareveSourceProviderDescriptor descriptor = provider->descriptor();
    return {std::move(descriptor), provider, provider};
}

QStringList zareveProviderResourceTypes() {
    return {QStringLiteral("literature"), QStringLiteral("guideline"), QStringLiteral("consensus")};
}

ZareveSourceQueryIntent ZareveSourceQueryIntent::fromText(const QString& text) {
    const QString lowered = text.toLower();
    const auto has = [&](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* word) {
            return lowered.contains(QString::fromUtf8(word));
        });
    };
    ZareveSourceQueryIntent intent;
    if (has({"中文", "汉语"})) {
        intent.language = QStringLiteral("zh");
    } else if (has({"英文"})) {
        intent.language = QStringLiteral("en");
    }
    if (has({"中国", "国内", "中华医学会", "国家卫生健康委"})) {
        intent.region = QStringLiteral("CN");
    } else if (has({"国际", "国外"})) {
        intent.region = QStringLiteral("international");
    }
    if (has({"指南"})) intent.requestedTypes.append(QStringLiteral("guideline"));
    if (has({"共识"})) intent.requestedTypes.append(QStringLiteral("consensus"));
    if (has({"文献", "论文"})) intent.requestedTypes.append(QStringLiteral("literature"));
    return intent;
}

}  // namespace agent_benches
