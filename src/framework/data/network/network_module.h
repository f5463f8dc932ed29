#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/data/network/network_module_socket.h"
#include "framework/platform/completer.h"

namespace framework {

class HttpClient;
class InAppLog;
class SharedPreferenceHelper;

// Builds the app's network clients and owns their process-wide state; the gateway connection's
// part is inherited from NetworkModuleSocket.
class NetworkModule : public NetworkModuleSocket {
public:
    // Obtains a new session token after the backend refused the current one, and stores it in
    // the preferences before it completes; nullopt or a throw when none can be had. The auth
    // store installs it.
    using TokenRefresher = std::function<QCoro::Task<std::optional<QString>>()>;

    // The one HTTP client of the app: base URL from Config, connect and receive time-outs of the
    // endpoint table, JSON by default, and the interceptor that adds the session token, unwraps
    // the reply envelope and refreshes a refused token.
    static std::shared_ptr<HttpClient> provideDio(std::shared_ptr<SharedPreferenceHelper> prefs,
                                                  std::shared_ptr<InAppLog> inAppLog);
    // Points the client at the current Config.baseUrl (after an environment change).
    static void syncDioBaseUrl(HttpClient& dio);

    static void setTokenRefresher(TokenRefresher refresher);
    // A refused (or failed) refresh ends the session for the HTTP layer: later refusals get no
    // refresh of their own until a new login token is stored, which calls this.
    // A refresh still running for the session before is left to its own callers: its result
    // neither ends the new session nor answers the new session's refusals.
    static void resumeTokenRefresh();
    // The same single-flight refresh for callers that read a reply's envelope themselves and
    // meet a refused token there.
    static QCoro::Task<std::optional<QString>> refreshTokenOnce() { return _refreshTokenOnce(); }

private:
    friend class NetworkInterceptor;

    // Single flight: however many callers ask while a refresh runs, one refresh reaches the
    // token source and every caller gets its result, in the order they asked. An empty token or
    // a failed refresh gives nullopt, and so does every call after it until
    // resumeTokenRefresh(), without asking the token source.
    static QCoro::Task<std::optional<QString>> _refreshTokenOnce();

    using Waiters = std::vector<Completer<std::optional<QString>>>;

    static inline TokenRefresher _tokenRefresher;
    // The callers waiting on the refresh that runs; null when none runs for this session.
    static inline std::shared_ptr<Waiters> _refreshWaiters;
    static inline bool _refreshRefused = false;
    // Counts the logins that resumed the refresh, so that a refresh knows its session.
    static inline quint64 _session = 0;
};

}  // namespace framework
