#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/tool/tool_definition.h"
#include "velmora/core/tool/tools/bocha_web_search_client.h"

namespace velmora {

// One row as the web search tool prints it.
struct SearchResult {
    QString title;
    QString url;
    QString snippet;
};

// The "websearch" tool: a numbered list of web results (title, snippet of site name, date and
// summary, URL) from BochaWebSearchClient, made on first use and kept. Without an API key it
// answers "WebSearch Not Configured"; every failure is a plain "WebSearch Failed" result whose
// "error" entry holds text. UI thread.
class WebSearchTool : public ToolDefinition {
public:
    WebSearchTool();
    ~WebSearchTool() override;

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

    // An integer as it is, another number cut toward zero, text trimmed and read as a decimal
    // integer; anything else (and absence) nullopt.
    static std::optional<qint64> _intParam(const Json& params, const char* key);
    // Site name, "发布时间：" + date and summary, those present, joined by " · "; "-" for none.
    static QString _composeSnippet(const BochaWebResult& result);
    static QString _formatSearchResults(const QString& query, const QList<SearchResult>& results);

private:
    BochaWebSearchClient& bocha();

    std::unique_ptr<BochaWebSearchClient> _bocha;
};

}  // namespace velmora
