#include "velmora/core/tool/tools/web_fetch_tool.h"

#include <QStringList>
#include <algorithm>

#include "framework/core/json/json.h"
#include "framework/core/log_redaction.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/fetch_address_policy.h"
#include "framework/data/network/guarded_fetch.h"
#include "framework/data/network/http_client.h"
#include "framework/platform/deployment_settings.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/core/tool/tools/html_to_markdown.h"
#include "velmora/core/worker_thread.h"

namespace velmora {

namespace json = framework::json;
using framework::DioExceptionType;
using framework::DriskDioException;

namespace {

const QString kDefaultHomeUrl = QStringLiteral("http://127.0.0.1:8080");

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

ToolExecutionResult fetchFailed(const QString& output, const Json& error, bool withType,
                                std::optional<TruncationResult> cut = std::nullopt) {
    ToolMetadata metadata;
    metadata.extra = Json{{"error", error}};
    if (withType) metadata.extra["error_type"] = "null";
    if (!cut) return ToolExecutionResult(QStringLiteral("WebFetch Failed"), output, metadata);
    metadata.truncated = cut->truncated;
    metadata.outputPath = cut->outputPath;
    return ToolExecutionResult(QStringLiteral("WebFetch Failed"), cut->content, metadata);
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

qint64 WebFetchTool::clampedTimeoutSeconds(std::optional<qint64> requested) {
    return std::clamp<qint64>(requested.value_or(kDefaultTimeoutSeconds), kMinTimeoutSeconds,
                              kMaxTimeoutSeconds);
}

QCoro::Task<TruncationResult> WebFetchTool::truncated(QString output, ToolContext context) {
    if (!_truncator) co_return TruncationResult{output, false, std::nullopt};
    QCoro::Task<TruncationResult> truncating =
        _truncator->truncate(output, context.hasVFS() ? context.vfsContext : nullptr);
    co_return co_await std::move(truncating);
}

QCoro::Task<ToolExecutionResult> WebFetchTool::execute(Json params, ToolContext context) {
    const QString url = json::stringOr(params, "url", QString());
    const QString loggedUrl = framework::urlForLog(QUrl(url));
    qCInfo(lcVelmoraTool).noquote() << "🌐 Executing WebFetch: " + loggedUrl;
    std::optional<DriskDioException> httpFailure;
    std::optional<QString> failure;
    try {
        framework::GuardedFetchOptions options;
        options.timeout =
            std::chrono::seconds(clampedTimeoutSeconds(json::optWholeInt(params, "timeout")));
        options.maxBodyBytes = kMaxBodyBytes;
        options.allowLoopback = framework::fetchAllowsLoopback();
        options.userAgent = userAgent().toUtf8();
        options.cancel = context.cancel;
        QCoro::Task<framework::FetchedPage> fetching =
            framework::guardedFetch(*_client, QUrl(url), std::move(options));
        const framework::FetchedPage page = co_await std::move(fetching);
        const QString text = QString::fromUtf8(page.body);
        if (page.status < 200 || page.status > 299) {
            const QString output =
                "HTTP " + QString::number(page.status) + ": " + page.reason + "\n" + text;
            const QString message =
                QStringLiteral("the server answered with status %1").arg(page.status);
            qCWarning(lcVelmoraTool).noquote() << "❌ WebFetch failed: " + message;
            // An error page can be as long as a page: the model gets it cut the same way.
            QCoro::Task<TruncationResult> cutting = truncated(output, context);
            co_return fetchFailed(output, Json(message), true, co_await std::move(cutting));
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
        QCoro::Task<TruncationResult> cutting = truncated(output, context);
        const TruncationResult cut = co_await std::move(cutting);
        qCInfo(lcVelmoraTool).noquote() << "✅ WebFetch successful: " + loggedUrl + " (" +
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
