#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>

#include "framework/core/json/json.h"
#include "framework/platform/cancel_token.h"

namespace framework {
class HttpClient;
}

namespace velmora {

using framework::Json;

// One row of the search service's answer.
struct BochaWebResult {
    QString title;  // not empty
    QString url;    // https with a host
    QString summary;
    std::optional<QString> siteName;       // absent when empty
    std::optional<QString> publishedDate;  // absent when empty

    bool operator==(const BochaWebResult&) const = default;
};

enum class BochaSearchFailure { missingApiKey, unauthorized, rateLimited, transport, badResponse };

// "missingApiKey", …
QString bochaSearchFailureName(BochaSearchFailure failure);

// A search that did not give a result list. what() is the text form.
class BochaSearchException : public std::runtime_error {
public:
    explicit BochaSearchException(BochaSearchFailure kind,
                                  std::optional<QString> detail = std::nullopt);

    BochaSearchFailure kind() const { return _kind; }
    const std::optional<QString>& detail() const { return _detail; }
    // The user-facing text of the kind, with the detail where the kind takes one.
    QString message() const;
    // "BochaSearchException(BochaSearchFailure.<kind>" + (": " + detail) + ")".
    QString toString() const;

private:
    BochaSearchFailure _kind;
    std::optional<QString> _detail;
};

// The web search service's client: POST "<web_search_base_url>/v1/web-search" with a bearer key
// and {"query", "summary": true, "freshness", "count"}. The base address must be https (plain
// http only on a loopback host); redirects are not followed. Statuses 401/403, 429 and other
// refusals become BochaSearchException kinds; the answer is read tolerantly (see
// _parseResults). The key comes from the stored credential of provider "bocha" (AuthManager
// over the locator's PreferenceStore), else the environment variable BOCHA_API_KEY. UI thread.
class BochaWebSearchClient {
public:
    static const QStringList& freshnessValues();

    BochaWebSearchClient();
    ~BochaWebSearchClient();

    QCoro::Task<std::optional<QString>> resolveApiKey();
    // Throws BochaSearchException; other faults pass through. The whole call ends within
    // `timeoutSeconds` (the HTTP layer's deadline for 0), or when `cancel` is tripped.
    QCoro::Task<QList<BochaWebResult>> search(QString apiKey, QString query, QString freshness,
                                              int count, int timeoutSeconds,
                                              framework::CancelToken cancel = {});

    // The rows of a decoded answer that carry a title and an https URL with a host, in order.
    // Throws BochaSearchException (badResponse) for an answer that is not an object or holds no
    // result list. Any thread.
    static QList<BochaWebResult> _parseResults(const Json& body);
    // The value trimmed when it is text, else the empty text.
    static QString _string(const Json& value);
    // The first of `keys` present with a non-null value, as _string reads it.
    static QString _firstString(const Json& row, std::initializer_list<const char*> keys);
    // The result rows of a decoded answer: the first array among "data", its "webPages" and
    // "references", then the body's own two (an object giving its "value", else "items").
    // Throws BochaSearchException (badResponse) for a body that is not an object or holds none.
    static const Json& _webRows(const Json& body);
    // The configured "web_search_base_url" without a final "/"; throws BochaSearchException
    // (transport) unless it is https, or plain http to a loopback host.
    static QString baseUrl();

private:
    static std::optional<BochaWebResult> _toResult(const Json& row);

    std::unique_ptr<framework::HttpClient> _client;
};

}  // namespace velmora
