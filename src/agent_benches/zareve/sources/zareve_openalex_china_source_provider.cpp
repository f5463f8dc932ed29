#include "agent_benches/zareve/sources/zareve_openalex_china_source_provider.h"

#include <QUrlQuery>
#include <algorithm>

#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/http_client.h"

namespace agent_benches {

namespace {

const QString kOpenAlexId = QStringLiteral("openalex_cn");

ZareveSourceException openAlexFailure(ZareveSourceFailureCode code) {
    return ZareveSourceException(code, kOpenAlexId);
}

// A text unchanged, a number in decimal, a boolean as "true" or "false"; else empty.
QString openAlexText(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<QString>();
    if (it->is_boolean()) return it->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (it->is_number()) return QString::fromStdString(it->dump());
    return {};
}

bool asksForChinese(const QString& query) {
    return query.contains(QStringLiteral("中文")) || query.contains(QStringLiteral("汉语")) ||
           std::any_of(query.begin(), query.end(),
                       [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

}  // namespace

OpenAlexChinaZareveSourceProvider::OpenAlexChinaZareveSourceProvider(
    QString stagingDirectory, OpenAlexZareveSourceSettings settings)
    : ZareveSourceProvider(providerDescriptor(), std::move(stagingDirectory)),
      _settings(std::move(settings)),
      _client(std::make_unique<framework::HttpClient>(framework::BaseOptions{})) {}

OpenAlexChinaZareveSourceProvider::~OpenAlexChinaZareveSourceProvider() = default;

ZareveSourceProviderDescriptor OpenAlexChinaZareveSourceProvider::providerDescriptor() {
    return {kOpenAlexId,
            QStringLiteral("OpenAlex（中国机构/中文公开文献元数据）"),
            {QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("multi")},
            {QStringLiteral("CN")},
            zareveProviderResourceTypes(),
            false,
            QStringLiteral("index"),
            QStringLiteral("metadata_only"),
            30};
}

QCoro::Task<ZareveSourceSearchPage> OpenAlexChinaZareveSourceProvider::search(
    ZareveSourceSearchRequest request, framework::CancelToken cancel) {
    requireOwnProvider(request.providerId());
    countSearch(kSearchAllowance);
    bool isNumber = false;
    const qint64 parsed = request.cursor() ? request.cursor()->toLongLong(&isNumber) : 1;
    const qint64 page = request.cursor() && isNumber ? parsed : 1;

    framework::Options options;
    options.sendTimeout = std::chrono::seconds(10);
    options.receiveTimeout = std::chrono::seconds(20);
    options.connectTimeout = std::chrono::seconds(10);
    options.deadline = std::chrono::seconds(30);
    framework::RequestOptions sent = _client->compose(
        "GET", _settings.worksBaseUrl + QStringLiteral("/works"), {}, std::move(options));
    sent.redirects = framework::RedirectPolicy::none;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("search"), request.query());
    query.addQueryItem(QStringLiteral("per-page"), QString::number(request.limit()));
    query.addQueryItem(QStringLiteral("page"), QString::number(page));
    query.addQueryItem(QStringLiteral("filter"),
                       asksForChinese(request.query())
                           ? QStringLiteral("institutions.country_code:cn,language:zh")
                           : QStringLiteral("institutions.country_code:cn"));
    query.addQueryItem(QStringLiteral("select"),
                       QStringLiteral("id,title,doi,publication_year,language,type,primary_"
                                      "location,open_access,authorships"));
    sent.queryParameters = query;
    Json body;
    try {
        QCoro::Task<framework::HttpResponse> sending =
            _client->fetch(std::move(sent), std::move(cancel));
        const framework::HttpResponse response = co_await std::move(sending);
        body = response.data;
    } catch (const framework::DriskDioException& e) {
        const bool limited =
            e.type() == framework::DioExceptionType::badResponse && e.statusCode() == 429;
        throw openAlexFailure(limited ? ZareveSourceFailureCode::rateLimited
                                      : ZareveSourceFailureCode::transport);
    }
    const auto results = body.is_object() ? body.find("results") : body.end();
    if (!body.is_object() || results == body.end() || !results->is_array())
        throw openAlexFailure(ZareveSourceFailureCode::transport);

    ZareveSourceSearchPage result{kOpenAlexId, request.query(), {}, std::nullopt};
    for (const Json& work : *results) {
        std::optional<ZareveSourceHit> hit = hitFromWork(work, _settings);
        if (!hit) continue;
        _hits.insert(hit->fields().hitId, *hit);
        result.items.append(std::move(*hit));
    }
    qint64 total = 0;
    if (const auto meta = body.find("meta"); meta != body.end() && meta->is_object()) {
        bool counted = false;
        const qint64 count = openAlexText(*meta, "count").toLongLong(&counted);
        if (counted) total = count;
    }
    if (!result.items.isEmpty() && page * request.limit() < total)
        result.nextCursor = QString::number(page + 1);
    co_return result;
}

std::optional<ZareveSourceHit> OpenAlexChinaZareveSourceProvider::hitFromWork(
    const Json& work, const OpenAlexZareveSourceSettings& settings) {
    if (!work.is_object()) return std::nullopt;
    const QString fullId = openAlexText(work, "id");
    const QString id = fullId.mid(fullId.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    const QString title = openAlexText(work, "title").trimmed();
    if (id.isEmpty() || title.isEmpty()) return std::nullopt;
    const QString language = openAlexText(work, "language").toLower();
    const QString lowered = title.toLower();

    ZareveSourceHitFields fields;
    fields.hitId = kOpenAlexId + QLatin1Char('.') + id;
    fields.providerId = kOpenAlexId;
    fields.title = title;
    fields.landingUrl = settings.landingBaseUrl + id;
    fields.sourceType =
        lowered.contains(QLatin1String("guideline")) || title.contains(QStringLiteral("指南"))
            ? QStringLiteral("guideline")
        : lowered.contains(QLatin1String("consensus")) || title.contains(QStringLiteral("共识"))
            ? QStringLiteral("consensus")
            : QStringLiteral("literature");
    QString doi = openAlexText(work, "doi");
    const qsizetype prefix = doi.indexOf(settings.doiResolverPrefix);
    if (prefix >= 0) doi.remove(prefix, settings.doiResolverPrefix.size());
    if (!doi.isEmpty()) fields.doi = doi;
    fields.locator = QStringLiteral("OpenAlex:") + id;
    if (!language.isEmpty()) fields.locator += QStringLiteral(";language=") + language;
    const auto year = work.find("publication_year");
    fields.summary = year == work.end() || year->is_null()
                         ? QStringLiteral("OpenAlex 中国机构关联元数据；未验证全文。")
                         : QStringLiteral("OpenAlex 中国机构关联元数据；年份=") +
                               openAlexText(work, "publication_year") +
                               QStringLiteral("；未验证全文。");
    fields.availability = ZareveSourceAvailability::metadataOnly;
    fields.licenseStatus = ZareveSourceLicenseStatus::unknown;
    return zareveHitOrSkipped(std::move(fields));
}

QCoro::Task<ZareveFetchedSource> OpenAlexChinaZareveSourceProvider::fetch(
    ZareveSourceFetchRequest request, framework::CancelToken) {
    co_return fetchMetadataOnly(
        request, _hits, kFetchAllowance,
        QStringLiteral(
            "OpenAlex 中国机构关联公开元数据；未验证官方发布身份、全文许可或全文内容。"));
}

}  // namespace agent_benches
