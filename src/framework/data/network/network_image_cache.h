#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "framework/platform/cancel_token.h"

namespace framework {

class HttpClient;

// Fetches pictures for image views: only http(s) addresses, at most maxBytes each. Those of the
// deployment's own hosts are answered from a disk cache under the cache location when the server
// allows it; every other host is fetched as fetchGuarded does, its address and each redirect's
// checked. The one instance is a child
// of the application object and goes as the application's destructor begins, its network thread
// too; fetches still waiting then end as failures. UI thread only.
class NetworkImageCache : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maxBytes = 10 * 1024 * 1024;

    // Created on first use as a child of the running application, which must exist.
    static NetworkImageCache& instance();
    ~NetworkImageCache() override;

    // Bytes received so far and the announced total (-1 when the server gives none).
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // A fetch that receives nothing for this long fails, and one still running after the
    // deadline.
    static constexpr int stallTimeoutMs = 30'000;
    static constexpr int deadlineMs = 120'000;

    // The bytes of the picture, or none when the address is refused, the body passes `limit`
    // bytes or the fetch fails. `onProgress`, when given, is called as bytes arrive, only while
    // `progressOwner` exists. Documents (a PDF) come the same way with their own limit.
    QCoro::Task<std::optional<QByteArray>> fetch(QString url, Progress onProgress = {},
                                                 const QObject* progressOwner = nullptr,
                                                 qint64 limit = maxBytes);

    // A picture named by outside text (a model's answer): fetched through guardedFetch under the
    // web fetch policy (every address checked before connecting and after each redirect,
    // loopback only with "web_fetch_allow_loopback", at most maxBytes), never from the disk
    // cache. `refused` tells a picture the policy turned away from one that failed.
    struct GuardedImage {
        std::optional<QByteArray> bytes;
        bool refused = false;
    };
    QCoro::Task<GuardedImage> fetchGuarded(QString url, Progress onProgress = {},
                                           const QObject* progressOwner = nullptr);

    // https from anywhere; http only from the deployment's own hosts; no other scheme.
    static bool isAllowedUrl(const QString& url);
    // The hosts of Config::baseUrl, uploadUrl and wssUrl and Config::plainHttpImageHosts: the
    // deployment's servers, which may sit on a private network.
    static bool isDeploymentHost(const QString& host);

private:
    explicit NetworkImageCache(QObject* parent);
    QCoro::Task<GuardedImage> fetchChecked(QString url, Progress onProgress,
                                           const QObject* progressOwner, qint64 limit);
    QNetworkAccessManager _network;
    std::unique_ptr<HttpClient> _guardedClient;
    CancelToken _closing;
};

}  // namespace framework
