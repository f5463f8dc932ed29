#pragma once

#include <memory>

#include "framework/data/network/http_interceptor.h"

namespace framework {

class HttpClient;
class InAppLog;
class SharedPreferenceHelper;

// The app's one interceptor: puts the session token on every request, unwraps the backend's
// reply envelope (code 200 with data passes; 401 refreshes the token once and repeats the
// request, or only repeats it when it carried an older token than the stored one; 406 fails
// quietly; anything else fails with "networkError"), and reports transport failures on the
// event bus, the remote log and the in-app log.
class NetworkInterceptor : public HttpInterceptor {
public:
    NetworkInterceptor(std::shared_ptr<SharedPreferenceHelper> prefs,
                       std::shared_ptr<InAppLog> inAppLog, HttpClient& dio);

    QCoro::Task<RequestOptions> onRequest(RequestOptions options) override;
    QCoro::Task<HttpResponse> onResponse(HttpResponse response) override;
    void onError(const DriskDioException& error) override;

private:
    QCoro::Task<HttpResponse> onUnauthorized(HttpResponse response, std::optional<QString> msg);
    void appendLog(const QString& line) const;

    std::shared_ptr<SharedPreferenceHelper> _prefs;
    std::shared_ptr<InAppLog> _inAppLog;
    HttpClient& _dio;
};

}  // namespace framework
