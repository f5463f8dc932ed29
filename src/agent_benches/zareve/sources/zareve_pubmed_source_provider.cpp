#include "agent_benches/zareve/sources/zareve_pubmed_source_provider.h"

#include <QUrlQuery>

#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/http_client.h"

namespace agent_benches {

namespace {

const QString kPubMedId = QStringLiteral("pubmed");

// A member's text, or its JSON text when it is another value; empty when missing or null.
QString pubMedText(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<QString>();
    return QString::fromStdString(it->dump());
}

const Json& pubMedObject(const Json& body, const char* key) {
    const auto it = body.is_object() ? body.find(key) : body.end();
    if (!body.is_object() || it == body.end() || !it->is_object())
        throw ZareveSourceException(ZareveSourceFailureCode::transport, QLatin1String(key));
    return *it;
}

QString pubMedSourceType(const QString& title) {
    const QString lowered = title.toLower();
    if (lowered.contains(QLatin1String("guideline"))) return QStringLiteral("guideline");
    if (lowered.contains(QLatin1String("consensus"))) return QStringLiteral("consensus");
    return QStringLiteral("literature");
}

}  // namespace

PubMedZareveSourceProvider::PubMedZareveSourceProvider(QString stagingDirectory,
                                                       PubMedZareveSourceSettings settings)
    : ZareveSourceProvider(providerDescriptor(), std::move(stagingDirectory)),
      _settings(std::move(settings)),
      _client(std::make_unique<framework::HttpClient>(framework::BaseOptions{})) {}

PubMedZareveSourceProvider::~PubMedZareveSourceProvider() = default;

ZareveSourceProviderDescriptor PubMedZareveSourceProvider::providerDescriptor() {
    return {kPubMedId,
            QStringLiteral("PubMed / NCBI（国际生物医学文献）"),
            {QStringLiteral("en"), QStringLiteral("zh"), QStringLiteral("multi")},
            {QStringLiteral("international")},
            zareveProviderResourceTypes(),
            false,
            QStringLiteral("index"),
            QStringLiteral("metadata_only"),
            20};
}

QCoro::Task<Json> PubMedZareveSourceProvider::get(QString path, QUrlQuery query,
                                                  framework::CancelToken cancel) {
    // A stalled service or a redirect elsewhere must not hold the agent's turn.
    framework::Options options;
    options.sendTimeout = std::chrono::seconds(10);
    options.receiveTimeout = std::chrono::seconds(20);
    options.connectTimeout = std::chrono::seconds(10);
    options.deadline = std::chrono::seconds(30);
    framework::RequestOptions request =
        _client->compose("GET", _settings.eutilsBaseUrl + path, {}, std::move(options));
    request.redirects = framework::RedirectPolicy::sameOrigin;
    request.queryParameters = std::move(query);
    try {
        QCoro::Task<framework::HttpResponse> sending =
            _client->fetch(std::move(request), std::move(cancel));
        const framework::HttpResponse response = co_await std::move(sending);
        co_return response.data;
    } catch (const framework::DriskDioException& e) {
        const bool limited =
            e.type() == framework::DioExceptionType::badResponse && e.statusCode() == 429;
        throw ZareveSourceException(
            limited ? ZareveSourceFailureCode::rateLimited : ZareveSourceFailureCode::transport,
            kPubMedId);
    }
}

QCoro::Task<ZareveSourceSearchPage> PubMedZareveSourceProvider::search(
    ZareveSourceSearchRequest request, framework::CancelToken cancel) {
    requireOwnProvider(request.providerId());
    countSearch(kSearchAllowance);
    bool isNumber = false;
    const qint64 parsed = request.cursor() ? request.cursor()->toLongLong(&isNumber) : 0;
    const qint64 start = isNumber ? parsed : 0;

    QUrlQuery searchQuery;
    searchQuery.addQueryItem(QStringLiteral("db"), kPubMedId);
    searchQuery.addQueryItem(QStringLiteral("term"), request.query());
    searchQuery.addQueryItem(QStringLiteral("retmode"), QStringLiteral("json"));
    searchQuery.addQueryItem(QStringLiteral("retmax"), QString::number(request.limit()));
    searchQuery.addQueryItem(QStringLiteral("retstart"), QString::number(start));
    searchQuery.addQueryItem(QStringLiteral("sort"), QStringLiteral("relevance"));
    QCoro::Task<Json> searching =
        get(QStringLiteral("/entrez/eutils/esearch.fcgi"), std::move(searchQuery), cancel);
    const Json found = co_await std::move(searching);
    const Json& result = pubMedObject(found, "esearchresult");

    QStringList ids;
    const auto list = result.find("idlist");
    if (list != result.end() && !list->is_null()) {
        if (!list->is_array()) throw framework::JsonTypeError("idlist", "not an array");
        for (const Json& id : *list) {
            if (id.is_string()) ids.append(id.get<QString>());
        }
    }
    ZareveSourceSearchPage page{kPubMedId, request.query(), {}, std::nullopt};
    if (ids.isEmpty()) co_return page;

    QUrlQuery summaryQuery;
    summaryQuery.addQueryItem(QStringLiteral("db"), kPubMedId);
    summaryQuery.addQueryItem(QStringLiteral("id"), ids.join(QLatin1Char(',')));
    summaryQuery.addQueryItem(QStringLiteral("retmode"), QStringLiteral("json"));
    QCoro::Task<Json> summarising =
        get(QStringLiteral("/entrez/eutils/esummary.fcgi"), std::move(summaryQuery), cancel);
    const Json summaries = co_await std::move(summarising);
    const Json& byId = pubMedObject(summaries, "result");

    for (const QString& pmid : ids) {
        const auto entry = byId.find(pmid.toStdString());
        if (entry == byId.end()) continue;
        std::optional<ZareveSourceHit> hit = hitFromSummary(pmid, *entry, _settings);
        if (!hit) continue;
        _hits.insert(hit->fields().hitId, *hit);
        page.items.append(std::move(*hit));
    }
    bool counted = false;
    const qint64 total = pubMedText(result, "count").toLongLong(&counted);
    const qint64 next = start + ids.size();
    if (counted && next < total) page.nextCursor = QString::number(next);
    co_return page;
}

std::optional<ZareveSourceHit> PubMedZareveSourceProvider::hitFromSummary(
    const QString& pmid, const Json& summary, const PubMedZareveSourceSettings& settings) {
    if (!summary.is_object()) return std::nullopt;
    const QString title = pubMedText(summary, "title").trimmed();
    if (title.isEmpty()) return std::nullopt;
    ZareveSourceHitFields fields;
    fields.hitId = kPubMedId + QLatin1Char('.') + pmid;
    fields.providerId = kPubMedId;
    fields.title = title;
    fields.landingUrl = settings.landingBaseUrl + pmid + QLatin1Char('/');
    fields.sourceType = pubMedSourceType(title);
    fields.availability = ZareveSourceAvailability::metadataOnly;
    fields.licenseStatus = ZareveSourceLicenseStatus::unknown;
    fields.locator = QStringLiteral("PMID:") + pmid;
    const auto author = summary.find("sortfirstauthor");
    if (author != summary.end() && !author->is_null())
        fields.summary = QStringLiteral("First author: ") + pubMedText(summary, "sortfirstauthor");
    fields.pmid = pmid;
    return zareveHitOrSkipped(std::move(fields));
}

QCoro::Task<ZareveFetchedSource> PubMedZareveSourceProvider::fetch(ZareveSourceFetchRequest request,
                                                                   framework::CancelToken) {
    co_return fetchMetadataOnly(
        request, _hits, kFetchAllowance,
        QStringLiteral("PubMed discovery metadata; full text and license remain unverified."));
}

}  // namespace agent_benches
