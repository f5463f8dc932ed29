#include "velmora/core/tool/tools/web_search_tool.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/core/json/json.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "velmora/core/tool/tool_logging.h"

namespace velmora {

namespace json = framework::json;

namespace {

ToolExecutionResult searchFailed(const QString& output, Json metadataExtra) {
    ToolMetadata metadata;
    metadata.extra = std::move(metadataExtra);
    return ToolExecutionResult(QStringLiteral("WebSearch Failed"), output, metadata);
}

}  // namespace

WebSearchTool::WebSearchTool() = default;
WebSearchTool::~WebSearchTool() = default;

QString WebSearchTool::id() const { return QStringLiteral("websearch"); }

QString WebSearchTool::description() const {
    return QStringLiteral(
        "Search the web with Bocha Web Search. Use this when you need to find current "
        "information, look up documentation, or research topics online. Returns search results "
        "with titles, URLs, site names, publish dates, and summaries. Supports a freshness "
        "window (e.g. oneDay, oneWeek) for recent pages.");
}

Json WebSearchTool::inputSchema() const {
    Json freshness = Json::array();
    for (const QString& value : BochaWebSearchClient::freshnessValues()) freshness.push_back(value);
    return Json{
        {"type", "object"},
        {"properties",
         {{"query", {{"type", "string"}, {"description", "The search query string"}}},
          {"num_results",
           {{"type", "number"},
            {"description", "Number of results to return (default: 10, max: 50)"}}},
          {"freshness",
           {{"type", "string"},
            {"enum", freshness},
            {"description",
             "Time window for results (default: noLimit). Use oneDay/oneWeek for recent pages."}}},
          {"timeout",
           {{"type", "number"}, {"description", "Optional timeout in seconds (default: 30)"}}}}},
        {"required", {"query"}}};
}

std::optional<qint64> WebSearchTool::_intParam(const Json& params, const char* key) {
    const auto found = params.find(key);
    if (found == params.end()) return std::nullopt;
    const Json& value = *found;
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return std::nullopt;
        return static_cast<qint64>(number);
    }
    if (value.is_string()) {
        bool ok = false;
        const qint64 number =
            QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok, 10);
        if (ok) return number;
    }
    return std::nullopt;
}

bool WebSearchTool::validateParameters(const Json& params) const {
    if (!params.contains("query")) return false;
    if (json::requireString(params, "query").trimmed().isEmpty()) return false;
    if (const std::optional<qint64> count = _intParam(params, "num_results")) {
        if (*count < 1 || *count > 50) return false;
    }
    const auto freshness = params.find("freshness");
    if (freshness != params.end() && !freshness->is_null()) {
        if (!freshness->is_string() ||
            !BochaWebSearchClient::freshnessValues().contains(
                framework::json::utf8Text(freshness->get<std::string>())))
            return false;
    }
    return true;
}

QString WebSearchTool::_composeSnippet(const BochaWebResult& result) {
    QStringList parts;
    if (result.siteName) parts.append(*result.siteName);
    if (result.publishedDate) parts.append(QStringLiteral("发布时间：") + *result.publishedDate);
    if (!result.summary.isEmpty()) parts.append(result.summary);
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(" · "));
}

QString WebSearchTool::_formatSearchResults(const QString& query,
                                            const QList<SearchResult>& results) {
    const QString heading = "# Search Results: \"" + query + "\"";
    if (results.isEmpty()) return heading + "\n\nNo results found.\n";
    QString text = heading + "\n\nFound " + QString::number(results.size()) + " results:\n\n";
    for (qsizetype i = 0; i < results.size(); ++i) {
        const SearchResult& result = results.at(i);
        text += QString::number(i + 1) + ". **" + result.title + "**\n";
        text += "   " + result.snippet + "\n";
        text += "   " + result.url + "\n\n";
    }
    return text.trimmed();
}

BochaWebSearchClient& WebSearchTool::bocha() {
    if (!_bocha) _bocha = std::make_unique<BochaWebSearchClient>();
    return *_bocha;
}

QCoro::Task<ToolExecutionResult> WebSearchTool::execute(Json params, ToolContext context) {
    const QString query = json::stringOr(params, "query", QString());
    qCInfo(lcVelmoraTool).noquote() << "🔍 Executing WebSearch: " + query;
    BochaWebSearchClient& client = bocha();
    QCoro::Task<std::optional<QString>> resolving = client.resolveApiKey();
    const std::optional<QString> key = co_await std::move(resolving);
    if (!key) {
        qCWarning(lcVelmoraTool) << "⛔ WebSearch API key not configured";
        ToolMetadata metadata;
        metadata.extra = Json{{"error", "api_key_not_configured"}};
        co_return ToolExecutionResult(
            QStringLiteral("WebSearch Not Configured"),
            QStringLiteral("WebSearch is not configured. An API key is required to use this tool. "
                           "Provision the \"bocha\" credential in the host app or set the "
                           "BOCHA_API_KEY environment variable."),
            metadata);
    }

    std::optional<BochaSearchException> searchFailure;
    std::optional<framework::DriskDioException> httpFailure;
    std::optional<QString> failure;
    try {
        const qint64 count = _intParam(params, "num_results").value_or(10);
        const qint64 timeout = _intParam(params, "timeout").value_or(30);
        const auto freshnessValue = params.find("freshness");
        const QString freshness =
            freshnessValue != params.end() && freshnessValue->is_string()
                ? framework::json::utf8Text(freshnessValue->get<std::string>())
                : QStringLiteral("noLimit");
        QCoro::Task<QList<BochaWebResult>> searching = client.search(
            *key, query, freshness, static_cast<int>(std::clamp<qint64>(count, -1, 51)),
            static_cast<int>(std::clamp<qint64>(timeout, 0, 24 * 3600)), context.cancel);
        const QList<BochaWebResult> rows = co_await std::move(searching);
        QList<SearchResult> results;
        for (const BochaWebResult& row : rows)
            results.append(SearchResult{row.title, row.url, _composeSnippet(row)});
        qCInfo(lcVelmoraTool).noquote() << "✅ WebSearch successful: \"" + query + "\" (" +
                                               QString::number(results.size()) + " results)";
        ToolMetadata metadata;
        metadata.extra =
            Json{{"query", query}, {"result_count", results.size()}, {"provider", "bocha"}};
        co_return ToolExecutionResult("Search Results: \"" + query + "\"",
                                      _formatSearchResults(query, results), metadata);
    } catch (const BochaSearchException& error) {
        searchFailure = error;
    } catch (const framework::DriskDioException& error) {
        httpFailure = error;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (searchFailure) {
        const QString message = searchFailure->message();
        qCWarning(lcVelmoraTool).noquote() << "❌ WebSearch failed: " + message;
        co_return searchFailed(message,
                               Json{{"error", message},
                                    {"error_type", bochaSearchFailureName(searchFailure->kind())},
                                    {"provider", "bocha"}});
    }
    if (httpFailure) {
        const QString message = httpFailure->text();
        qCWarning(lcVelmoraTool).noquote() << "❌ WebSearch failed: " + message;
        co_return searchFailed("Search failed: " + message,
                               Json{{"error", message}, {"error_type", "null"}});
    }
    qCWarning(lcVelmoraTool).noquote() << "❌ WebSearch failed: " + *failure;
    co_return searchFailed("Search failed: " + *failure, Json{{"error", *failure}});
}

}  // namespace velmora
