#include "velmora/core/tool/tools/bocha_web_search_client.h"

#include <QHostAddress>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/http_client.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/deployment_settings.h"
#include "framework/platform/service_locator.h"
#include "velmora/core/provider/auth/auth_manager.h"
#include "velmora/core/tool/tool_logging.h"

namespace velmora {

namespace {

const QString kDefaultBaseUrl = QStringLiteral("http://127.0.0.1:8080");
constexpr auto kSendTimeout = std::chrono::seconds(10);

// https, or plain http to a loopback host (the stand-in).
bool isAcceptedBase(const QUrl& base) {
    if (base.scheme() == QLatin1String("https")) return !base.host().isEmpty();
    if (base.scheme() != QLatin1String("http")) return false;
    if (base.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(base.host());
    return !address.isNull() && address.isLoopback();
}

BochaSearchFailure failureForStatus(std::optional<int> status) {
    if (status == 401 || status == 403) return BochaSearchFailure::unauthorized;
    if (status == 429) return BochaSearchFailure::rateLimited;
    return BochaSearchFailure::transport;
}

std::optional<QString> presentText(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return text;
}

}  // namespace

QString bochaSearchFailureName(BochaSearchFailure failure) {
    switch (failure) {
        case BochaSearchFailure::missingApiKey:
            return QStringLiteral("missingApiKey");
        case BochaSearchFailure::unauthorized:
            return QStringLiteral("unauthorized");
        case BochaSearchFailure::rateLimited:
            return QStringLiteral("rateLimited");
        case BochaSearchFailure::transport:
            return QStringLiteral("transport");
        case BochaSearchFailure::badResponse:
            break;
    }
    return QStringLiteral("badResponse");
}

BochaSearchException::BochaSearchException(BochaSearchFailure kind, std::optional<QString> detail)
    : std::runtime_error(("BochaSearchException(BochaSearchFailure." +
                          bochaSearchFailureName(kind) + (detail ? ": " + *detail : QString()) +
                          ")")
                             .toStdString()),
      _kind(kind),
      _detail(std::move(detail)) {}

QString BochaSearchException::message() const {
    switch (_kind) {
        case BochaSearchFailure::missingApiKey:
            return QStringLiteral(
                "Bocha Web Search is not configured. Provision the \"bocha\" credential or set "
                "BOCHA_API_KEY before using this tool.");
        case BochaSearchFailure::unauthorized:
            return QStringLiteral(
                "Bocha rejected the configured credential (401/403). Check the \"bocha\" API key.");
        case BochaSearchFailure::rateLimited:
            return QStringLiteral("Bocha rate limit or quota exceeded (429). Retry later.");
        case BochaSearchFailure::transport:
            return "Bocha search request failed: " +
                   _detail.value_or(QStringLiteral("transport error"));
        case BochaSearchFailure::badResponse:
            break;
    }
    return "Bocha returned an unexpected response: " +
           _detail.value_or(QStringLiteral("no web result list"));
}

QString BochaSearchException::toString() const { return QString::fromUtf8(what()); }

const QStringList& BochaWebSearchClient::freshnessValues() {
    static const QStringList values = {QStringLiteral("noLimit"), QStringLiteral("oneDay"),
                                       QStringLiteral("oneWeek"), QStringLiteral("oneMonth"),
                                       QStringLiteral("oneYear")};
    return values;
}

BochaWebSearchClient::BochaWebSearchClient()
    : _client(std::make_unique<framework::HttpClient>(framework::BaseOptions{})) {}

BochaWebSearchClient::~BochaWebSearchClient() = default;

QCoro::Task<std::optional<QString>> BochaWebSearchClient::resolveApiKey() {
    std::optional<QString> stored;
    std::optional<QString> failure;
    try {
        framework::ServiceLocator& locator = framework::getIt();
        if (!locator.isRegistered<framework::PreferenceStore>())
            throw std::runtime_error("no preference store is registered");
        QCoro::Task<std::shared_ptr<framework::PreferenceStore>> opening =
            locator.getAsync<framework::PreferenceStore>();
        const std::shared_ptr<framework::PreferenceStore> preferences = co_await std::move(opening);
        AuthManager auth(preferences);
        QCoro::Task<> initializing = auth.initialize();
        co_await std::move(initializing);
        QCoro::Task<std::optional<QString>> reading = auth.getAPIKey(QStringLiteral("bocha"));
        stored = co_await std::move(reading);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure)
        qCWarning(lcVelmoraTool).noquote() << "Bocha credential lookup failed: " + *failure;
    if (stored && !stored->trimmed().isEmpty()) co_return stored->trimmed();
    const QString fromEnvironment =
        framework::DeploymentSettings::environmentValue(QStringLiteral("BOCHA_API_KEY"))
            .value_or(QString())
            .trimmed();
    if (!fromEnvironment.isEmpty()) co_return fromEnvironment;
    co_return std::nullopt;
}

QCoro::Task<QList<BochaWebResult>> BochaWebSearchClient::search(QString apiKey, QString query,
                                                                QString freshness, int count,
                                                                int timeoutSeconds,
                                                                framework::CancelToken cancel) {
    const QString key = apiKey.trimmed();
    if (key.isEmpty()) throw BochaSearchException(BochaSearchFailure::missingApiKey);
    if (!freshnessValues().contains(freshness)) {
        throw BochaSearchException(BochaSearchFailure::badResponse,
                                   "unsupported freshness \"" + freshness + "\"");
    }
    const QString base = baseUrl();

    framework::Options options;
    options.headers = {{"Authorization", "Bearer " + key.toUtf8()},
                       {"Content-Type", "application/json"}};
    options.sendTimeout = kSendTimeout;
    options.receiveTimeout = std::chrono::seconds(timeoutSeconds);
    options.deadline = std::chrono::seconds(timeoutSeconds);
    Json body = Json::object();
    body["query"] = query;
    body["summary"] = true;
    body["freshness"] = freshness;
    body["count"] = std::clamp(count, 1, 50);
    framework::RequestOptions request = _client->compose(
        "POST", base + QStringLiteral("/v1/web-search"), std::move(body), std::move(options));
    request.redirects = framework::RedirectPolicy::none;

    int status = 0;
    Json data;
    std::optional<framework::DriskDioException> failure;
    try {
        QCoro::Task<framework::HttpResponse> sending =
            _client->fetch(std::move(request), std::move(cancel));
        const framework::HttpResponse response = co_await std::move(sending);
        status = response.statusCode;
        data = response.data;
    } catch (const framework::DriskDioException& error) {
        failure = error;
    }
    if (failure) {
        const std::optional<int> failedStatus = failure->statusCode();
        if (failure->type() != framework::DioExceptionType::badResponse || !failedStatus ||
            *failedStatus >= 500) {
            throw BochaSearchException(failureForStatus(failedStatus), failure->text());
        }
        status = *failedStatus;
        data = failure->responseData().value_or(Json());
    }
    if (status == 401 || status == 403 || status == 429 || status >= 400)
        throw BochaSearchException(failureForStatus(status));
    co_return _parseResults(data);
}

QList<BochaWebResult> BochaWebSearchClient::_parseResults(const Json& body) {
    QList<BochaWebResult> results;
    for (const Json& row : _webRows(body)) {
        if (std::optional<BochaWebResult> result = _toResult(row)) results.append(*result);
    }
    return results;
}

QString BochaWebSearchClient::_string(const Json& value) {
    if (!value.is_string()) return {};
    return framework::json::utf8Text(value.get<std::string>()).trimmed();
}

QString BochaWebSearchClient::_firstString(const Json& row,
                                           std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const auto found = row.find(key);
        if (found != row.end() && !found->is_null()) return _string(*found);
    }
    return {};
}

QString BochaWebSearchClient::baseUrl() {
    QString base = framework::DeploymentSettings::value(QStringLiteral("web_search_base_url"),
                                                        kDefaultBaseUrl);
    while (base.endsWith(u'/')) base.chop(1);
    if (!isAcceptedBase(QUrl(base))) {
        throw BochaSearchException(BochaSearchFailure::transport,
                                   "the web search address must use https: " + base);
    }
    return base;
}

const Json& BochaWebSearchClient::_webRows(const Json& body) {
    if (!body.is_object()) {
        throw BochaSearchException(BochaSearchFailure::badResponse,
                                   QStringLiteral("response is not an object"));
    }
    std::vector<const Json*> candidates;
    const auto add = [&candidates](const Json& object, const char* key) {
        const auto found = object.find(key);
        if (found != object.end()) candidates.push_back(&*found);
    };
    add(body, "data");
    if (const auto data = body.find("data"); data != body.end() && data->is_object()) {
        add(*data, "webPages");
        add(*data, "references");
    }
    add(body, "webPages");
    add(body, "references");
    for (const Json* candidate : candidates) {
        if (candidate->is_array()) return *candidate;
        if (!candidate->is_object()) continue;
        auto list = candidate->find("value");
        if (list == candidate->end() || list->is_null()) list = candidate->find("items");
        if (list != candidate->end() && list->is_array()) return *list;
    }
    throw BochaSearchException(BochaSearchFailure::badResponse);
}

std::optional<BochaWebResult> BochaWebSearchClient::_toResult(const Json& row) {
    if (!row.is_object()) return std::nullopt;
    BochaWebResult result;
    result.title = _firstString(row, {"name", "title"});
    result.url = _firstString(row, {"url"});
    result.summary = _firstString(row, {"summary", "snippet"});
    result.siteName = presentText(_firstString(row, {"siteName", "site_name"}));
    result.publishedDate =
        presentText(_firstString(row, {"publishedDate", "datePublished", "dateLastCrawled"}));
    if (result.title.isEmpty()) return std::nullopt;
    const QUrl url(result.url, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return result;
}

}  // namespace velmora
