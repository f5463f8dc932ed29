#pragma once

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <memory>
#include <vector>

#include "framework/data/network/http_interceptor.h"
#include "framework/data/network/http_types.h"
#include "framework/platform/cancel_token.h"

namespace framework {

class HttpStream;

// Settings every request of a client starts from.
struct BaseOptions {
    QString baseUrl;
    // 0 or none: the HTTP layer's own limits (http_transfer.h).
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds receiveTimeout{0};
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> deadline;
    HeaderList headers;
};

// The configured HTTP client on QNetworkAccessManager. Every request has time limits, the
// layer's own where the caller gives none: connecting and the answer's first byte, sending
// (between upload progress reports), receiving (restarted by each arrival of data) and, for
// fetch() and for a stream that sets one, a deadline for the whole call. A status outside
// 200–299 is a bad response. Every failure is thrown as a DriskDioException carrying the request
// body and, for a bad response, its body: at most kMaxErrorBodyBytes of it, the reply being aborted
// once more arrives. UI thread only.
class HttpClient {
public:
    // An error body carries a message, not content: the cap the streamed clients put on an error
    // body they read, far below what a success may bring.
    static constexpr qsizetype kMaxErrorBodyBytes = 64 * 1024;

    explicit HttpClient(BaseOptions options);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    BaseOptions& options() { return _options; }
    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);

    // The options of one request: the client's settings overlaid with the caller's.
    RequestOptions compose(QByteArray method, QString path, RequestBody data = {},
                           Options options = {}) const;
    // Sends the request through every interceptor. `cancel` aborts the request at any point; the
    // call then fails with a cancel failure.
    QCoro::Task<HttpResponse> fetch(RequestOptions options, CancelToken cancel = {});
    // Sends the request (without interceptors) and completes when the response's headers have
    // arrived; the body is then read from the stream as it comes. A bad status fails with the
    // unread body in the failure's responseStream(). `cancel` aborts the request at any point.
    // The stream must not outlive this client.
    QCoro::Task<std::shared_ptr<HttpStream>> stream(RequestOptions options,
                                                    CancelToken cancel = {});
    // Replies sent that still exist; a caller about to destroy the client waits for zero so that
    // no request is left waiting on a reply that will never finish.
    int requestsInFlight() const { return _inFlight; }

private:
    QCoro::Task<HttpResponse> transmit(RequestOptions options, CancelToken cancel);
    QNetworkReply* send(const RequestOptions& options);

    BaseOptions _options;
    std::vector<std::shared_ptr<HttpInterceptor>> _interceptors;
    int _inFlight = 0;  // before _network: the replies it deletes count themselves out
    QNetworkAccessManager _network;
};

}  // namespace framework
