#include "framework/platform/network_image_cache.h"

#include <QCoroNetworkReply>
#include <QLoggingCategory>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

Q_LOGGING_CATEGORY(lcNetworkImage, "framework.image")

namespace framework {

NetworkImageCache& NetworkImageCache::instance() {
    static NetworkImageCache* cache = new NetworkImageCache();
    return *cache;
}

NetworkImageCache::NetworkImageCache() {
    auto* disk = new QNetworkDiskCache(&_network);
    disk->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                            QStringLiteral("/images"));
    _network.setCache(disk);
    _network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

bool NetworkImageCache::isAllowedUrl(const QString& url) {
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QCoro::Task<std::optional<QByteArray>> NetworkImageCache::fetch(QString url, Progress onProgress,
                                                                const QObject* progressOwner) {
    if (!isAllowedUrl(url)) {
        qCWarning(lcNetworkImage) << "Refused image address" << url;
        co_return std::nullopt;
    }
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QPointer<QNetworkReply> reply = _network.get(request);
    auto tooLarge = std::make_shared<bool>(false);
    // A picture above the cap is dropped as soon as the size is known or exceeded.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, tooLarge](qint64 received, qint64 total) {
                         if (received > maxBytes || total > maxBytes) {
                             *tooLarge = true;
                             reply->abort();
                         }
                     });
    if (onProgress && progressOwner)
        QObject::connect(reply, &QNetworkReply::downloadProgress, progressOwner,
                         [onProgress, tooLarge](qint64 received, qint64 total) {
                             if (!*tooLarge) onProgress(received, total);
                         });
    co_await qCoro(reply.data()).waitForFinished();
    if (!reply) co_return std::nullopt;
    reply->deleteLater();
    if (*tooLarge) {
        qCWarning(lcNetworkImage) << "Image above" << maxBytes << "bytes dropped:" << url;
        co_return std::nullopt;
    }
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcNetworkImage) << "Image fetch failed:" << url << reply->errorString();
        co_return std::nullopt;
    }
    co_return reply->readAll();
}

}  // namespace framework
