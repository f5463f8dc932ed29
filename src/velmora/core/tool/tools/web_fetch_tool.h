#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/tool/tool_definition.h"
#include "velmora/core/tool/truncation/output_truncator.h"

namespace framework {
class HttpClient;
}

namespace velmora {

// The "webfetch" tool: GETs one http or https page and answers it as rough markdown (see
// htmlToMarkdown, run on a worker thread) behind a header naming the URL, status and content
// type; the answer, an error page's too, goes through the output truncator. The page is fetched
// through guardedFetch (every address checked before connecting and after each redirect,
// loopback only with the deployment key "web_fetch_allow_loopback", at most 5 redirects, bodies
// up to 10 MiB), waiting 1 to 120 s as the model asks. The User-Agent names the deployment key
// "product_home_url". Every failure, refusals included, is a plain "WebFetch Failed" result
// whose "error" entry holds text. UI thread.
class WebFetchTool : public ToolDefinition {
public:
    static constexpr qsizetype kMaxBodyBytes = 10 * 1024 * 1024;
    static constexpr qint64 kDefaultTimeoutSeconds = 30;
    static constexpr qint64 kMinTimeoutSeconds = 1;
    static constexpr qint64 kMaxTimeoutSeconds = 120;

    explicit WebFetchTool(std::optional<OutputTruncator> truncator);
    ~WebFetchTool() override;

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

    // "Mozilla/5.0 (compatible; Velmora/1.0; +" + the product's home page + ")".
    static QString userAgent();

    // The model's "timeout" in seconds (30 when absent) held to 1..120.
    static qint64 clampedTimeoutSeconds(std::optional<qint64> requested);

private:
    // The output through the truncator, when the tool has one; an error page included.
    QCoro::Task<TruncationResult> truncated(QString output, ToolContext context);

    std::optional<OutputTruncator> _truncator;
    std::unique_ptr<framework::HttpClient> _client;
};

}  // namespace velmora
