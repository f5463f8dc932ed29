#include "agent_benches/zareve/sources/zareve_bocha_source_provider.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "framework/core/errors.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/http_client.h"
#include "framework/platform/atomic_file.h"
#include "velmora/core/tool/tools/bocha_web_search_client.h"

namespace agent_benches {

namespace {

using velmora::BochaWebSearchClient;

constexpr qsizetype kMaxApiKeyLength = 512;
constexpr int kMaxBochaPage = 1000;
constexpr qsizetype kMaxBochaImages = 20;

QString requireApiKey(const QString& apiKey) {
    const QString trimmed = apiKey.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > kMaxApiKeyLength ||
        std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isSpace(); })) {
        throw ZareveArgumentError(QStringLiteral("apiKey"));
    }
    return trimmed;
}

ZareveSourceException bochaFailure(ZareveSourceFailureCode code) {
    return ZareveSourceException(code, QStringLiteral("bocha"));
}

QString bochaSourceType(const QString& title) {
    const QString lowered = title.toLower();
    if (lowered.contains(QLatin1String("guideline")) || title.contains(QStringLiteral("指南")))
        return QStringLiteral("guideline");
    if (lowered.contains(QLatin1String("consensus")) || title.contains(QStringLiteral("共识")))
        return QStringLiteral("consensus");
    return QStringLiteral("literature");
}

std::optional<QString> bochaPresent(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// Milliseconds, and the microseconds only when they are not zero.
QString bochaFetchedAt() {
    QString now = zareveUtcNow();
    if (now.endsWith(QLatin1String("000Z"))) now.remove(now.size() - 4, 3);
    return now;
}

}  // namespace

BochaZareveSourceProvider::BochaZareveSourceProvider(const QString& apiKey,
                                                     ZareveBochaSearchMode mode,
                                                     QString stagingDirectory)
    : ZareveSourceProvider(providerDescriptor(mode), std::move(stagingDirectory)),
      _apiKey(requireApiKey(apiKey)),
      _mode(mode),
      _client(std::make_unique<framework::HttpClient>(framework::BaseOptions{})) {}

BochaZareveSourceProvider::~BochaZareveSourceProvider() = default;

ZareveSourceProviderDescriptor BochaZareveSourceProvider::providerDescriptor(
    ZareveBochaSearchMode mode) {
    const bool web = mode == ZareveBochaSearchMode::web;
    return {
        web ? QStringLiteral("bocha_web") : QStringLiteral("bocha_ai"),
        web ? QStringLiteral("博查（全网网页检索）") : QStringLiteral("博查（AI 搜索参考网页）"),
        {QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("multi")},
        {QStringLiteral("CN"), QStringLiteral("international")},
        zareveProviderResourceTypes(),
        false,
        QStringLiteral("index"),
        QStringLiteral("metadata_only"),
        web ? 40 : 50};
}

QCoro::Task<Json> BochaZareveSourceProvider::post(Json body, framework::CancelToken cancel) {
    QString base;
    try {
        base = BochaWebSearchClient::baseUrl();
    } catch (const velmora::BochaSearchException&) {
        throw bochaFailure(ZareveSourceFailureCode::transport);
    }
    framework::Options options;
    options.headers = {{"Authorization", "Bearer " + _apiKey.toUtf8()},
                       {"Content-Type", "application/json"}};
    options.sendTimeout = std::chrono::seconds(10);
    options.receiveTimeout = std::chrono::seconds(20);
    options.connectTimeout = std::chrono::seconds(10);
    options.deadline = std::chrono::seconds(30);
    const QString path = _mode == ZareveBochaSearchMode::web ? QStringLiteral("/v1/web-search")
                                                             : QStringLiteral("/v1/ai-search");
    framework::RequestOptions request =
        _client->compose("POST", base + path, std::move(body), std::move(options));
    request.redirects = framework::RedirectPolicy::none;
    int status = 0;
    Json data;
    std::optional<framework::DioExceptionType> failed;
    try {
        QCoro::Task<framework::HttpResponse> sending =
            _client->fetch(std::move(request), std::move(cancel));
        const framework::HttpResponse response = co_await std::move(sending);
        status = response.statusCode;
        data = response.data;
    } catch (const framework::DriskDioException& e) {
        // The key is in the request's headers only; the failure's text is never passed on.
        if (e.type() == framework::DioExceptionType::badResponse && e.statusCode())
            status = *e.statusCode();
        else
            failed = e.type();
    }
    if (failed) {
        const bool late = *failed == framework::DioExceptionType::connectionTimeout ||
                          *failed == framework::DioExceptionType::sendTimeout ||
                          *failed == framework::DioExceptionType::receiveTimeout;
        throw bochaFailure(late ? ZareveSourceFailureCode::timeout
                                : ZareveSourceFailureCode::transport);
    }
    if (status == 401 || status == 403) throw bochaFailure(ZareveSourceFailureCode::unauthorized);
    if (status == 429) throw bochaFailure(ZareveSourceFailureCode::rateLimited);
    if (status == 0 || status >= 400) throw bochaFailure(ZareveSourceFailureCode::transport);
    co_return data;
}

QCoro::Task<ZareveSourceSearchPage> BochaZareveSourceProvider::search(
    ZareveSourceSearchRequest request, framework::CancelToken cancel) {
    requireOwnProvider(request.providerId());
    countSearch(kSearchAllowance);
    bool isNumber = false;
    const int parsed = request.cursor() ? request.cursor()->toInt(&isNumber) : 1;
    const int page = request.cursor() && isNumber ? parsed : 1;
    if (page < 1 || page > kMaxBochaPage)
        throw bochaFailure(ZareveSourceFailureCode::hitUnavailable);

    const bool web = _mode == ZareveBochaSearchMode::web;
    Json body = Json::object();
    body["query"] = request.query();
    if (web) body["summary"] = true;
    body["freshness"] = zareveWireName(request.freshness());
    body["count"] = request.limit();
    body["page"] = page;
    if (request.site()) body["site"] = *request.site();
    if (!web) {
        body["answer"] = false;
        body["stream"] = false;
    }
    QCoro::Task<Json> posting = post(std::move(body), std::move(cancel));
    const Json answer = co_await std::move(posting);
    const Json* rows = nullptr;
    try {
        rows = &BochaWebSearchClient::_webRows(answer);
    } catch (const velmora::BochaSearchException&) {
        throw bochaFailure(ZareveSourceFailureCode::transport);
    }

    ZareveSourceSearchPage result{descriptor().id, request.query(), {}, std::nullopt};
    for (const Json& row : *rows) {
        std::optional<ZareveSourceHit> hit = hitFromRow(row, descriptor().id, request.query());
        if (!hit) continue;
        _hits.insert(hit->fields().hitId, BochaHit{*hit, row});
        result.items.append(std::move(*hit));
    }
    if (result.items.size() == request.limit()) result.nextCursor = QString::number(page + 1);
    co_return result;
}

std::optional<ZareveSourceHit> BochaZareveSourceProvider::hitFromRow(const Json& row,
                                                                     const QString& providerId,
                                                                     const QString& query) {
    if (!row.is_object()) return std::nullopt;
    const QString title = BochaWebSearchClient::_firstString(row, {"name", "title"});
    const QString url = BochaWebSearchClient::_firstString(row, {"url"});
    if (title.isEmpty() || !isZareveHttpsUrl(url)) return std::nullopt;
    const QString snippet = BochaWebSearchClient::_firstString(row, {"summary", "snippet"});
    const QString siteName = BochaWebSearchClient::_firstString(row, {"siteName", "site_name"});
    const QString published = BochaWebSearchClient::_firstString(
        row, {"publishedDate", "datePublished", "dateLastCrawled"});
    const QString icon = BochaWebSearchClient::_firstString(row, {"siteIcon", "siteIconUrl"});

    QStringList images;
    const auto list = row.find("images");
    if (list != row.end() && list->is_array()) {
        for (const Json& image : *list) {
            if (images.size() >= kMaxBochaImages) break;
            const QString candidate =
                image.is_object()
                    ? BochaWebSearchClient::_firstString(image, {"url", "imageUrl", "thumbnailUrl"})
                    : BochaWebSearchClient::_string(image);
            if (isZareveHttpsUrl(candidate) && !images.contains(candidate))
                images.append(candidate);
        }
    }
    const QByteArray seed =
        (providerId + QLatin1Char('\n') + query + QLatin1Char('\n') + url).toUtf8();
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(32));

    QStringList parts;
    if (!siteName.isEmpty()) parts.append(siteName);
    if (!published.isEmpty()) parts.append(QStringLiteral("发布时间：") + published);
    if (!snippet.isEmpty()) parts.append(snippet);

    ZareveSourceHitFields fields;
    fields.hitId = providerId + QLatin1Char('.') + digest;
    fields.providerId = providerId;
    fields.title = title;
    fields.landingUrl = url;
    fields.sourceType = bochaSourceType(title);
    fields.availability = ZareveSourceAvailability::metadataOnly;
    fields.licenseStatus = ZareveSourceLicenseStatus::unknown;
    fields.locator = QStringLiteral("Bocha:") + url;
    if (!parts.isEmpty()) fields.summary = parts.join(QStringLiteral(" · "));
    fields.siteName = bochaPresent(siteName);
    fields.publishedAt = bochaPresent(published);
    if (isZareveHttpsUrl(icon)) fields.siteIconUrl = icon;
    fields.imageUrls = images;
    return zareveHitOrSkipped(std::move(fields));
}

QCoro::Task<ZareveFetchedSource> BochaZareveSourceProvider::fetch(ZareveSourceFetchRequest request,
                                                                  framework::CancelToken) {
    requireOwnProvider(request.providerId());
    if (const ZareveFetchedSource* done = fetchedBefore(request.hitId())) co_return *done;
    requireFetchAllowance(kFetchAllowance);
    const auto cached = _hits.constFind(request.hitId());
    if (cached == _hits.constEnd()) throw bochaFailure(ZareveSourceFailureCode::hitUnavailable);
    countFetch();
    const BochaHit found = *cached;
    const QString& providerId = descriptor().id;
    const QString batchId = found.hit.fields().hitId.mid(providerId.size() + 1);
    const QString folder = stagingFolder(batchId);
    if (QFileInfo::exists(folder)) throw bochaFailure(ZareveSourceFailureCode::fetchDenied);
    if (!QDir().mkpath(folder))
        throw framework::IoError(QStringLiteral("cannot create the staging folder ") + batchId);

    const bool web = _mode == ZareveBochaSearchMode::web;
    QByteArray bytes;
    try {
        const Json metadata{
            {"providerId", providerId},
            {"providerLabel", web ? QStringLiteral("博查 Web Search")
                                  : QStringLiteral("博查 AI Search（仅参考网页发现）")},
            {"fetchedAt", bochaFetchedAt()},
            {"classification", "metadata_only"},
            {"hit", found.hit.toJson()},
            {"webResult", found.webResult},
            {"note",
             "Bocha discovery metadata only. The landing page, summary, publication date and "
             "media links have not been fetched, licensed, medically verified, or approved."}};
        bytes = QByteArray::fromStdString(metadata.dump(2));
        framework::writeFileAtomically(QDir(folder).filePath(QStringLiteral("metadata.json")),
                                       bytes);
    } catch (...) {
        // A half-staged source would refuse every later fetch of the same hit.
        QDir(folder).removeRecursively();
        throw;
    }
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    ZareveFetchedSource fetched{
        {QStringLiteral("source.") + providerId + QLatin1Char('-') + batchId,
         QStringLiteral("sha256:") + digest},
        providerId,
        batchId,
        found.hit.fields().landingUrl,
        ZareveSourceAvailability::metadataOnly,
        ZareveSourceLicenseStatus::unknown,
        found.hit.fields().locator};
    co_return rememberFetch(found.hit.fields().hitId, std::move(fetched));
}

}  // namespace agent_benches
