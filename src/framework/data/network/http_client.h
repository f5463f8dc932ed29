#pragma once

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <memory>
#include <vector>

#include "framework/data/network/http_interceptor.h"
#include "framework/data/network/http_types.h"

namespace framework {

// Settings every request of a client starts from.
struct BaseOptions {
    QString baseUrl;
    std::chrono::milliseconds connectTimeout{0};  // 0: no limit
    std::chrono::milliseconds receiveTimeout{0};
    std::optional<std::chrono::milliseconds> sendTimeout;
    HeaderList headers;
};

// The configured HTTP client on QNetworkAccessManager. Time-outs: connecting (until the
// request starts going out), sending (between upload progress reports, when set) and receiving
// (from the request having gone out, restarted by each arrival of data). A status outside
// 200–299 is a bad response. Every failure is thrown as a DriskDioException. UI thread only.
class HttpClient {
public:
    explicit HttpClient(BaseOptions options);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    BaseOptions& options() { return _options; }
    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);

    // The options of one request: the client's settings overlaid with the caller's.
    RequestOptions compose(QByteArray method, QString path, RequestBody data = {},
                           Options options = {}) const;
    // Sends the request through every interceptor.
    QCoro::Task<HttpResponse> fetch(RequestOptions options);
    // Requests sent and not yet finished; a caller about to destroy the client waits for zero so
    // that no request is left waiting on a reply that will never finish.
    int requestsInFlight() const { return _inFlight; }

private:
    QCoro::Task<HttpResponse> transmit(RequestOptions options);

    BaseOptions _options;
    std::vector<std::shared_ptr<HttpInterceptor>> _interceptors;
    QNetworkAccessManager _network;
    int _inFlight = 0;
};

}  // namespace framework
