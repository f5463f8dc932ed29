#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <functional>
#include <optional>

namespace framework {

// Fetches pictures for image views: only http(s) addresses, at most maxBytes each, answered from
// a disk cache under the cache location when the server allows it. UI thread only.
class NetworkImageCache {
public:
    static constexpr qint64 maxBytes = 10 * 1024 * 1024;

    static NetworkImageCache& instance();

    // Bytes received so far and the announced total (-1 when the server gives none).
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // The bytes of the picture, or none when the address is refused or the fetch fails.
    // `onProgress`, when given, is called as bytes arrive, only while `progressOwner` exists.
    QCoro::Task<std::optional<QByteArray>> fetch(QString url, Progress onProgress = {},
                                                 const QObject* progressOwner = nullptr);

    static bool isAllowedUrl(const QString& url);

private:
    NetworkImageCache();
    QNetworkAccessManager _network;
};

}  // namespace framework
