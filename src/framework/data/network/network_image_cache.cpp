#include "framework/data/network/network_image_cache.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "framework/config/config.h"
#include "framework/data/network/fetch_address_policy.h"
#include "framework/data/network/guarded_fetch.h"
#include "framework/data/network/http_client.h"
#include "framework/platform/owner_bound.h"

Q_LOGGING_CATEGORY(lcNetworkImage, "framework.image")

namespace framework {

namespace {
QPointer<NetworkImageCache> imageCache;

// First thing in the application's destructor, while its event machinery still runs: an access
// manager that goes later, with the application's children, leaves the network thread's
// objects of a reply still in flight behind.
void deleteImageCache() { delete imageCache.data(); }
}  // namespace

NetworkImageCache& NetworkImageCache::instance() {
    if (!imageCache) {
        Q_ASSERT(QCoreApplication::instance());
        imageCache = new NetworkImageCache(QCoreApplication::instance());
        qAddPostRoutine(deleteImageCache);
    }
    return *imageCache;
}

NetworkImageCache::NetworkImageCache(QObject* parent)
    : QObject(parent), _guardedClient(std::make_unique<HttpClient>(BaseOptions{})) {
    auto* disk = new QNetworkDiskCache(&_network);
    disk->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                            QStringLiteral("/images"));
    _network.setCache(disk);
    _network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

NetworkImageCache::~NetworkImageCache() {
    // A fetch still waiting ends now, as a failure, instead of staying suspended for good.
    _closing.cancel();
}

bool NetworkImageCache::isDeploymentHost(const QString& host) {
    const QString lowered = host.toLower();
    for (const QString& configured : {Config::baseUrl, Config::uploadUrl, Config::wssUrl}) {
        if (!configured.isEmpty() && QUrl(configured).host().toLower() == lowered) return true;
    }
    return Config::plainHttpImageHosts.contains(lowered, Qt::CaseInsensitive);
}

bool NetworkImageCache::isAllowedUrl(const QString& url) {
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty()) return false;
    if (scheme == QLatin1String("https")) return true;
    // Plain http only from the deployment's own hosts.
    return scheme == QLatin1String("http") && isDeploymentHost(parsed.host());
}

QCoro::Task<std::optional<QByteArray>> NetworkImageCache::fetch(QString url, Progress onProgress,
                                                                const QObject* progressOwner,
                                                                qint64 limit) {
    if (!isAllowedUrl(url)) {
        qCWarning(lcNetworkImage) << "Refused image address";
        co_return std::nullopt;
    }
    if (!isDeploymentHost(QUrl(url).host())) {
        QCoro::Task<GuardedImage> fetching =
            fetchChecked(std::move(url), std::move(onProgress), progressOwner, limit);
        co_return (co_await std::move(fetching)).bytes;
    }
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QPointer<QNetworkReply> reply = _network.get(request);
    auto tooLarge = std::make_shared<bool>(false);
    // A picture above the cap is dropped as soon as the size is known or exceeded.
    // A server that stops sending, or sends too slowly to finish in time, ends the fetch.
    auto* stall = new QTimer(reply);
    stall->setSingleShot(true);
    stall->setInterval(stallTimeoutMs);
    QObject::connect(stall, &QTimer::timeout, reply, [reply] { reply->abort(); });
    stall->start();
    QTimer::singleShot(deadlineMs, reply, [reply] { reply->abort(); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, tooLarge, limit, stall](qint64 received, qint64 total) {
                         stall->start();
                         if (received > limit || total > limit) {
                             *tooLarge = true;
                             reply->abort();
                         }
                     });
    if (onProgress && progressOwner)
        QObject::connect(reply, &QNetworkReply::downloadProgress, progressOwner,
                         [onProgress, tooLarge](qint64 received, qint64 total) {
                             if (!*tooLarge) onProgress(received, total);
                         });
    // Ends also when the reply goes with the cache, so no frame stays suspended past the
    // application.
    co_await signalOrGone(reply.data(), &QNetworkReply::finished);
    if (!reply) co_return std::nullopt;
    reply->deleteLater();
    if (*tooLarge) {
        qCWarning(lcNetworkImage) << "Image above" << limit << "bytes dropped";
        co_return std::nullopt;
    }
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcNetworkImage) << "Image fetch failed:" << reply->errorString();
        co_return std::nullopt;
    }
    co_return reply->readAll();
}

}  // namespace framework

namespace framework {

QCoro::Task<NetworkImageCache::GuardedImage> NetworkImageCache::fetchGuarded(
    QString url, Progress onProgress, const QObject* progressOwner) {
    if (!isAllowedUrl(url)) {
        qCWarning(lcNetworkImage) << "Refused image address";
        co_return GuardedImage{std::nullopt, true};
    }
    QCoro::Task<GuardedImage> fetching =
        fetchChecked(std::move(url), std::move(onProgress), progressOwner, maxBytes);
    co_return co_await std::move(fetching);
}

QCoro::Task<NetworkImageCache::GuardedImage> NetworkImageCache::fetchChecked(
    QString url, Progress onProgress, const QObject* progressOwner, qint64 limit) {
    GuardedFetchOptions options;
    options.timeout = std::chrono::milliseconds(deadlineMs);
    options.maxBodyBytes = limit;
    options.allowLoopback = fetchAllowsLoopback();
    options.cancel = _closing;
    if (onProgress && progressOwner) {
        options.onProgress = [onProgress, owner = QPointer<const QObject>(progressOwner)](
                                 qint64 received, qint64 total) {
            if (owner) onProgress(received, total);
        };
    }
    GuardedImage image;
    try {
        QCoro::Task<FetchedPage> fetching = guardedFetch(*_guardedClient, QUrl(url), options);
        const FetchedPage page = co_await std::move(fetching);
        if (page.status >= 200 && page.status <= 299) image.bytes = page.body;
    } catch (const FetchRefusal& refusal) {
        // The address may carry chat text: only the reason is logged.
        qCWarning(lcNetworkImage).noquote()
            << "Refused image: " + QString::fromUtf8(refusal.what());
        image.refused = true;
    } catch (const std::exception& failure) {
        qCWarning(lcNetworkImage) << "Image fetch failed (non-fatal)";
        Q_UNUSED(failure)
    }
    co_return image;
}

}  // namespace framework
