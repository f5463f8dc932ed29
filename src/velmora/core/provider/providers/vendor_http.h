#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/data/network/http_types.h"
#include "framework/platform/cancel_token.h"
#include "velmora/core/provider/providers/provider_errors.h"

namespace framework {
class DriskDioException;
class HttpClient;
}  // namespace framework

namespace velmora::vendor_http {

// The options' "baseUrl" when it is a non-empty text, else `fallback`.
QString baseUrl(const framework::Json& options, const QString& fallback);

// The HTTP client of one vendor call: the base URL as above, the options' "timeout" (else the
// default) for connecting, sending and receiving, `headers` and then the options' "headers"
// over them. Throws JsonTypeError for a "timeout" that is not an integer or "headers" that are
// not a map.
std::unique_ptr<framework::HttpClient> client(const framework::Json& options,
                                              const QString& defaultBaseUrl,
                                              qint64 defaultTimeoutMs,
                                              framework::HeaderList headers);

// A streamed answer may take this long in all, however often the server sends something.
inline constexpr std::chrono::minutes kStreamTotalLimit{30};

// `error` with the kind and status of the HTTP client's failure it was made from.
ProviderException classified(ProviderException error, const framework::DriskDioException& failure);

// The failure an event of a running stream reports: a chunk holding a non-null "error" (an
// object with "message", "type", "code" or "status", or a text). None for any other chunk. The
// message is "<label> stream error: " and the server's message, cut to 500 characters; the
// status is the number the error names, else the one its type or code stands for
// ("rate_limit_error" 429, "authentication_error" 401, "overloaded_error" 529, …).
std::optional<ProviderException> streamError(const framework::Json& chunk, const QString& label);

// The failure of a stream that ran longer than its total limit.
ProviderException streamTimedOut(const QString& label, std::chrono::milliseconds limit);

// POSTs `body` as JSON to `path` and gives the reply's decoded body. A failure of the HTTP
// client is thrown as the vendor's error that `mapFailure` makes of it; a call that `cancel`
// aborted ends with the HTTP client's cancel failure itself.
QCoro::Task<framework::Json> post(
    framework::HttpClient& http, QString path, framework::Json body,
    std::function<ProviderException(const framework::DriskDioException&)> mapFailure,
    framework::CancelToken cancel = {});

}  // namespace velmora::vendor_http
