#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <stdexcept>

#include "framework/data/network/http_types.h"
#include "framework/platform/cancel_token.h"

namespace framework {

class HttpClient;

// A fetch the guard refuses itself: an address, a redirect or a body it does not take. Its
// text says why ("address not allowed (10.0.0.1)", "response larger than 10 MiB", …).
class FetchRefusal : public std::runtime_error {
public:
    explicit FetchRefusal(const QString& text) : std::runtime_error(text.toStdString()) {}
};

struct GuardedFetchOptions {
    // The whole fetch, every redirect and the body included, ends as a time-out after this.
    std::chrono::milliseconds timeout{30'000};
    qsizetype maxBodyBytes = 10 * 1024 * 1024;
    bool allowLoopback = false;
    QByteArray userAgent;
    CancelToken cancel;
    // Bytes of the body received so far and its announced length (-1 when none).
    std::function<void(qint64 received, qint64 total)> onProgress;
};

// The last answer of a guarded fetch, after the redirects; any status.
struct FetchedPage {
    int status = 0;
    QString reason;
    HeaderList headers;
    QByteArray body;
};

// GETs an http or https address on behalf of outside text. Before each connection the host is
// resolved and every address checked (isFetchAddressAllowed); the request then goes to the
// checked address with the original host as Host header and TLS peer name, so a second lookup
// cannot lead elsewhere. Redirects (at most kMaxGuardedRedirects) are followed by hand, each
// checked the same way and kept to http and https. Bodies are read up to `maxBodyBytes`. Throws
// FetchRefusal for what the guard refuses and DriskDioException for transport failures. The
// client must outlive the task. UI thread.
QCoro::Task<FetchedPage> guardedFetch(HttpClient& client, QUrl url, GuardedFetchOptions options);

inline constexpr int kMaxGuardedRedirects = 5;

}  // namespace framework
