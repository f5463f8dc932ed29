#include "framework/data/network/network_module.h"

#include "framework/config/config.h"
#include "framework/data/network/endpoints.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/http_logging.h"
#include "framework/data/network/network_interceptor.h"

namespace framework {

std::shared_ptr<HttpClient> NetworkModule::provideDio(std::shared_ptr<SharedPreferenceHelper> prefs,
                                                      std::shared_ptr<InAppLog> inAppLog) {
    BaseOptions options;
    options.baseUrl = Config::baseUrl;
    options.connectTimeout = Endpoints::connectionTimeout;
    options.receiveTimeout = Endpoints::receiveTimeout;
    setHeader(options.headers, "Content-Type", "application/json");
    auto dio = std::make_shared<HttpClient>(std::move(options));
    dio->addInterceptor(
        std::make_shared<NetworkInterceptor>(std::move(prefs), std::move(inAppLog), *dio));
    return dio;
}

void NetworkModule::syncDioBaseUrl(HttpClient& dio) { dio.options().baseUrl = Config::baseUrl; }

void NetworkModule::setTokenRefresher(TokenRefresher refresher) {
    _tokenRefresher = std::move(refresher);
}

void NetworkModule::resumeTokenRefresh() {
    _refreshRefused = false;
    ++_session;
    _refreshWaiters.reset();
}

QCoro::Task<std::optional<QString>> NetworkModule::_refreshTokenOnce() {
    if (_refreshRefused) co_return std::nullopt;
    if (_refreshWaiters) {
        Completer<std::optional<QString>> waiter;
        _refreshWaiters->push_back(waiter);
        co_return co_await waiter.future();
    }
    const auto waiters = std::make_shared<Waiters>();
    _refreshWaiters = waiters;
    const quint64 session = _session;
    std::optional<QString> token;
    try {
        if (_tokenRefresher) {
            token = co_await _tokenRefresher();
        } else {
            qCWarning(lcHttp) << "token refresh: no token source is installed";
        }
    } catch (const std::exception& error) {
        qCWarning(lcHttp).noquote() << "token refresh failed:" << QString::fromUtf8(error.what());
        token.reset();
    } catch (...) {
        qCWarning(lcHttp) << "token refresh failed";
        token.reset();
    }
    if (token && token->isEmpty()) token.reset();
    if (session == _session) _refreshRefused = !token;
    // The waiters resume inside complete(); the refresh is marked done first so that a refusal
    // arriving meanwhile starts a new refresh instead of waiting on this finished one.
    if (_refreshWaiters == waiters) _refreshWaiters.reset();
    for (auto& waiter : std::exchange(*waiters, {})) waiter.complete(token);
    co_return token;
}

}  // namespace framework
