#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <optional>

namespace framework {

// Fetches pictures for image views: only http(s) addresses, at most maxBytes each, answered from
// a disk cache under the cache location when the server allows it. UI thread only.
class NetworkImageCache {
public:
    static constexpr qint64 maxBytes = 10 * 1024 * 1024;

    static NetworkImageCache& instance();

    // The bytes of the picture, or none when the address is refused or the fetch fails.
    QCoro::Task<std::optional<QByteArray>> fetch(QString url);

    static bool isAllowedUrl(const QString& url);

private:
    NetworkImageCache();
    QNetworkAccessManager _network;
};

}  // namespace framework
