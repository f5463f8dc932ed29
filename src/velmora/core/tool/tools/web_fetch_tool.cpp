#include "velmora/core/tool/tools/web_fetch_tool.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QStringList>
#include <stdexcept>

#include "framework/config/module/drisk_dio_exception.h"
#include "framework/core/json/json.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/http_stream.h"
#include "framework/platform/completer.h"
#include "framework/platform/deployment_settings.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/core/tool/tools/fetch_address_policy.h"
#include "velmora/core/tool/tools/html_to_markdown.h"
#include "velmora/core/worker_thread.h"

namespace velmora {

namespace json = framework::json;
using framework::DioExceptionType;
using framework::DriskDioException;

namespace {

const QString kDefaultHomeUrl = QStringLiteral("http://127.0.0.1:8080");

// A fetch the tool refuses itself: an address, a redirect or a body it does not take.
class FetchRefusal : public std::runtime_error {
public:
    explicit FetchRefusal(const QString& text) : std::runtime_error(text.toStdString()) {}
};

bool allowsLoopback() {
    const QString value =
        framework::DeploymentSettings::value(QStringLiteral("web_fetch_allow_loopback"))
            .trimmed()
            .toLower();
    return value == QLatin1String("true") || value == QLatin1String("1");
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString failureText(const DriskDioException& error) {
    switch (error.type()) {
        case DioExceptionType::connectionTimeout:
        case DioExceptionType::sendTimeout:
        case DioExceptionType::receiveTimeout:
            return QStringLiteral(
                "Request timeout: Failed to fetch URL within the time limit. The server may be "
                "slow or unreachable.");
        case DioExceptionType::badCertificate:
            return QStringLiteral(
                "Certificate error: The SSL certificate is invalid or self-signed. The website "
                "may be using an untrusted certificate.");
        case DioExceptionType::cancel:
            return QStringLiteral("Request was cancelled");
        case DioExceptionType::connectionError:
            return QStringLiteral(
                "Connection error: Failed to connect to the server. Please check your internet "
                "connection and the URL.");
        case DioExceptionType::badResponse:
        case DioExceptionType::unknown:
            break;
    }
    return "Failed to fetch URL: " + error.message().value_or(QString());
}

ToolExecutionResult fetchFailed(const QString& output, const Json& error, bool withType) {
    ToolMetadata metadata;
    metadata.extra = Json{{"error", error}};
    if (withType) metadata.extra["error_type"] = "null";
    return ToolExecutionResult(QStringLiteral("WebFetch Failed"), output, metadata);
}

// Every address of `host`, each allowed, the first IPv4 one (else the first) to connect to.
QCoro::Task<QHostAddress> checkedAddress(QUrl url) {
    const QString host = url.host();
    QList<QHostAddress> addresses;
    const QHostAddress literal(host);
    if (!literal.isNull()) {
        addresses.append(literal);
    } else {
        framework::Completer<QHostInfo> lookup;
        QHostInfo::lookupHost(host, QCoreApplication::instance(),
                              [lookup](const QHostInfo& info) mutable { lookup.complete(info); });
        const QHostInfo info = co_await lookup.future();
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            throw DriskDioException("GET", url, info.errorString(),
                                    DioExceptionType::connectionError);
        }
        addresses = info.addresses();
    }
    const bool loopback = allowsLoopback();
    for (const QHostAddress& address : addresses) {
        if (!isFetchAddressAllowed(address, loopback))
            throw FetchRefusal("address not allowed (" + address.toString() + ")");
    }
    for (const QHostAddress& address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) co_return address;
    }
    co_return addresses.first();
}

QCoro::Task<QByteArray> readBody(std::shared_ptr<framework::HttpStream> stream) {
    QByteArray body;
    for (;;) {
        QCoro::Task<std::optional<QByteArray>> reading = stream->next();
        const std::optional<QByteArray> block = co_await std::move(reading);
        if (!block) break;
        if (body.size() + block->size() > WebFetchTool::kMaxBodyBytes)
            throw FetchRefusal(QStringLiteral("response larger than 10 MiB"));
        body += *block;
    }
    co_return body;
}

}  // namespace

WebFetchTool::WebFetchTool(std::optional<OutputTruncator> truncator)
    : _truncator(std::move(truncator)),
      _client(std::make_unique<framework::HttpClient>(framework::BaseOptions{})) {}

WebFetchTool::~WebFetchTool() = default;

QString WebFetchTool::id() const { return QStringLiteral("webfetch"); }

QString WebFetchTool::description() const {
    return QStringLiteral(
        "Fetch and return the content of web pages. Use this when you need to get information "
        "from a specific URL. The tool will convert HTML to markdown format for easier reading. "
        "Supports both HTTP and HTTPS URLs.");
}

Json WebFetchTool::inputSchema() const {
    return Json{
        {"type", "object"},
        {"properties",
         {{"url",
           {{"type", "string"},
            {"description", "The URL to fetch (must start with http:// or https://)"}}},
          {"timeout",
           {{"type", "number"}, {"description", "Optional timeout in seconds (default: 30)"}}}}},
        {"required", {"url"}}};
}

bool WebFetchTool::validateParameters(const Json& params) const {
    if (!params.contains("url")) return false;
    const QString url = json::requireString(params, "url");
    return url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://"));
}

QString WebFetchTool::userAgent() {
    return "Mozilla/5.0 (compatible; Velmora/1.0; +" +
           framework::DeploymentSettings::value(QStringLiteral("product_home_url"),
                                                kDefaultHomeUrl) +
           ")";
}

QCoro::Task<WebFetchTool::Page> WebFetchTool::fetch(QUrl url, qint64 timeoutSeconds,
                                                    framework::CancelToken cancel) {
    for (int redirects = 0;; ++redirects) {
        const QString scheme = url.scheme();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            throw FetchRefusal("redirect to a scheme other than http or https (" + scheme + ")");
        QCoro::Task<QHostAddress> checking = checkedAddress(url);
        const QHostAddress address = co_await std::move(checking);

        QUrl target = url;
        target.setHost(address.toString());
        framework::Options options;
        options.headers = {
            {"User-Agent", userAgent().toUtf8()},
            {"Host", url.authority(QUrl::RemoveUserInfo | QUrl::FullyEncoded).toUtf8()}};
        options.sendTimeout = std::chrono::seconds(timeoutSeconds);
        options.receiveTimeout = std::chrono::seconds(timeoutSeconds);
        framework::RequestOptions request =
            _client->compose("GET", target.toString(QUrl::FullyEncoded), {}, std::move(options));
        request.responseType = framework::ResponseType::bytes;
        request.followRedirects = false;
        if (scheme == QLatin1String("https")) request.tlsPeerName = url.host();

        std::shared_ptr<framework::HttpStream> stream;
        try {
            QCoro::Task<std::shared_ptr<framework::HttpStream>> opening =
                _client->stream(std::move(request), cancel);
            stream = co_await std::move(opening);
        } catch (const DriskDioException& error) {
            if (error.type() != DioExceptionType::badResponse || !error.responseStream()) throw;
            stream = error.responseStream();
        }
        const int status = stream->statusCode();
        const std::optional<QByteArray> location =
            framework::findHeader(stream->headers(), "Location");
        if (isRedirect(status) && location) {
            if (redirects == kMaxRedirects) {
                throw DriskDioException(
                    "GET", url, QStringLiteral("more than %1 redirects").arg(kMaxRedirects));
            }
            url = url.resolved(QUrl::fromEncoded(location->trimmed()));
            qCDebug(lcVelmoraTool).noquote() << "WebFetch redirect to " + url.toString();
            continue;
        }
        Page page{status, stream->reasonPhrase(), stream->headers(), {}};
        QCoro::Task<QByteArray> reading = readBody(stream);
        page.body = co_await std::move(reading);
        co_return page;
    }
}

QCoro::Task<ToolExecutionResult> WebFetchTool::execute(Json params, ToolContext context) {
    const QString url = json::stringOr(params, "url", QString());
    qCInfo(lcVelmoraTool).noquote() << "🌐 Executing WebFetch: " + url;
    std::optional<DriskDioException> httpFailure;
    std::optional<QString> failure;
    try {
        const qint64 timeout = json::optWholeInt(params, "timeout").value_or(30);
        QCoro::Task<Page> fetching = fetch(QUrl(url), timeout, context.cancel);
        const Page page = co_await std::move(fetching);
        const QString text = QString::fromUtf8(page.body);
        if (page.status < 200 || page.status > 299) {
            const QString output =
                "HTTP " + QString::number(page.status) + ": " + page.reason + "\n" + text;
            const QString message =
                QStringLiteral("the server answered with status %1").arg(page.status);
            qCWarning(lcVelmoraTool).noquote() << "❌ WebFetch failed: " + message;
            co_return fetchFailed(output, Json(message), true);
        }
        auto convert = [text] { return htmlToMarkdown(text); };
        QCoro::Task<QString> converting = runOnWorker(std::move(convert));
        const QString markdown = co_await std::move(converting);
        const std::optional<QByteArray> type = framework::findHeader(page.headers, "content-type");
        const QString output =
            QStringList{"# Fetched: " + url,
                        QString(),
                        "Status: " + QString::number(page.status) + " " + page.reason,
                        "Content-Type: " + (type ? "[" + QString::fromUtf8(*type) + "]"
                                                 : QStringLiteral("unknown")),
                        "Length: " + QString::number(markdown.size()) + " characters",
                        QString(),
                        QStringLiteral("---"),
                        QString(),
                        markdown}
                .join(u'\n');
        TruncationResult cut{output, false, std::nullopt};
        if (_truncator) {
            QCoro::Task<TruncationResult> truncating =
                _truncator->truncate(output, context.hasVFS() ? context.vfsContext : nullptr);
            cut = co_await std::move(truncating);
        }
        qCInfo(lcVelmoraTool).noquote() << "✅ WebFetch successful: " + url + " (" +
                                               QString::number(markdown.size()) + " chars)";
        ToolMetadata metadata;
        metadata.truncated = cut.truncated;
        metadata.outputPath = cut.outputPath;
        metadata.extra =
            Json{{"url", url}, {"status_code", page.status}, {"content_length", markdown.size()}};
        co_return ToolExecutionResult("Fetched: " + url, cut.content, metadata);
    } catch (const DriskDioException& error) {
        httpFailure = error;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (httpFailure) {
        qCWarning(lcVelmoraTool).noquote() << "❌ WebFetch failed: " + httpFailure->text();
        co_return fetchFailed(failureText(*httpFailure), json::orNull(httpFailure->message()),
                              true);
    }
    qCWarning(lcVelmoraTool).noquote() << "❌ WebFetch failed: " + *failure;
    co_return fetchFailed("Failed to fetch URL: " + *failure, Json(*failure), false);
}

}  // namespace velmora
