#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "framework/data/network/http_types.h"
#include "framework/platform/cancel_token.h"
#include "velmora/core/tool/tool_definition.h"
#include "velmora/core/tool/truncation/output_truncator.h"

namespace framework {
class HttpClient;
}

namespace velmora {

// The "webfetch" tool: GETs one http or https page and answers it as rough markdown (see
// htmlToMarkdown, run on a worker thread) behind a header naming the URL, status and content
// type; the answer goes through the output truncator. Before each connection the host is
// resolved and every address checked (isFetchAddressAllowed, loopback only with the deployment
// key "web_fetch_allow_loopback"); the request then goes to the checked address with the
// original host as Host header and TLS peer name. Redirects (at most 5) are followed by hand,
// each checked the same way and kept to http and https. Bodies are read up to 10 MiB. The
// User-Agent names the deployment key "product_home_url". Every failure, refusals included, is
// a plain "WebFetch Failed" result whose "error" entry holds text. UI thread.
class WebFetchTool : public ToolDefinition {
public:
    static constexpr qsizetype kMaxBodyBytes = 10 * 1024 * 1024;
    static constexpr int kMaxRedirects = 5;

    explicit WebFetchTool(std::optional<OutputTruncator> truncator);
    ~WebFetchTool() override;

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

    // "Mozilla/5.0 (compatible; Velmora/1.0; +" + the product's home page + ")".
    static QString userAgent();

private:
    // The last answer of a fetch, after the redirects.
    struct Page {
        int status = 0;
        QString reason;
        framework::HeaderList headers;
        QByteArray body;
    };

    QCoro::Task<Page> fetch(QUrl url, qint64 timeoutSeconds, framework::CancelToken cancel);

    std::optional<OutputTruncator> _truncator;
    std::unique_ptr<framework::HttpClient> _client;
};

}  // namespace velmora
