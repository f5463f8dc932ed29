#include "velmora/core/package/package_downloader.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <memory>
#include <optional>

#include "framework/core/log_redaction.h"
#include "framework/platform/deployment_settings.h"
#include "framework/platform/owner_bound.h"
#include "velmora/core/package/package_download_error.h"
#include "velmora/core/package/package_logging.h"
#include "velmora/core/package/package_temp_folder.h"

namespace velmora {

namespace {

constexpr int kMaxRedirects = 5;
constexpr qint64 kReadBufferBytes = 256 * 1024;

bool isPlainHttpHostAllowed(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    if (!address.isNull() && address.isLoopback()) return true;
    const QString listed =
        framework::DeploymentSettings::value(QStringLiteral("harness_plain_http_hosts"));
    for (const QString& entry : listed.split(u',', Qt::SkipEmptyParts)) {
        if (entry.trimmed().compare(host, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// What one transfer has seen so far; shared by the reply's handlers and the waiting coroutine.
struct Transfer {
    QFile file;
    QCryptographicHash hash{QCryptographicHash::Sha256};
    qint64 received = 0;
    qint64 total = -1;
    std::optional<PackageDownloadError> failure;
    QElapsedTimer sinceProgress;
};

}  // namespace

PackageDownloader::PackageDownloader(PackageDownloadLimits limits)
    : _limits(limits), _network(std::make_unique<QNetworkAccessManager>()) {
    _network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

PackageDownloader::~PackageDownloader() = default;

bool PackageDownloader::isAllowedUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    return scheme == QLatin1String("http") && isPlainHttpHostAllowed(url.host());
}

QCoro::Task<PackageDownload> PackageDownloader::download(QString url, QString prefix,
                                                         QString suffix,
                                                         PackageDownloadProgress progress) {
    const QUrl target(url);
    if (!isAllowedUrl(target)) {
        throw PackageDownloadError(
            PackageDownloadFault::refusedUrl,
            QStringLiteral("Package URL must use https: ") + framework::urlForLog(target));
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->file.setFileName(PackageTempFolder::uniquePath(prefix, suffix));
    if (!transfer->file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        throw PackageDownloadError(
            PackageDownloadFault::transport,
            QStringLiteral("Cannot create download file: ") + transfer->file.errorString());
    }
    auto removePartial = qScopeGuard([transfer] {
        transfer->file.close();
        transfer->file.remove();
    });

    QNetworkRequest request(target);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setTransferTimeout(int(_limits.inactivity.count()));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // The bytes as sent, so the announced length can be held against what arrived.
    request.setRawHeader("Accept-Encoding", "identity");
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        _network->get(request), [](QNetworkReply* r) { r->deleteLater(); });
    QNetworkReply* raw = reply.get();
    // Bounded reads keep each turn of the UI thread short (hashing and writing one block).
    raw->setReadBufferSize(kReadBufferBytes);
    qCInfo(lcVelmoraPackage).noquote() << "PackageDownloader: GET" << framework::urlForLog(target);

    const PackageDownloadLimits limits = _limits;
    auto fail = [transfer, raw](PackageDownloadFault fault, const QString& message) {
        if (!transfer->failure) transfer->failure.emplace(fault, message);
        raw->abort();
    };
    auto report = [transfer, progress, limits](bool last) {
        if (!progress) return;
        if (!last && transfer->sinceProgress.isValid() &&
            transfer->sinceProgress.elapsed() < limits.progressInterval.count()) {
            return;
        }
        transfer->sinceProgress.start();
        progress(transfer->received, transfer->total);
    };
    QObject::connect(raw, &QNetworkReply::redirected, raw, [raw, fail](const QUrl& next) {
        if (isAllowedUrl(next)) {
            Q_EMIT raw->redirectAllowed();
            return;
        }
        fail(PackageDownloadFault::refusedUrl,
             QStringLiteral("Package URL must use https: ") + framework::urlForLog(next));
    });
    auto drain = [raw, transfer, fail, report, limits] {
        if (transfer->failure) return;
        const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
            fail(PackageDownloadFault::httpStatus, QStringLiteral("HTTP %1").arg(status.toInt()));
            return;
        }
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        transfer->total = length.isValid() ? length.toLongLong() : -1;
        const QByteArray bytes = raw->readAll();
        transfer->received += bytes.size();
        if (transfer->received > limits.maxBytes) {
            fail(PackageDownloadFault::tooLarge,
                 QStringLiteral("Download size exceeds maximum allowed size (%1 bytes)")
                     .arg(limits.maxBytes));
            return;
        }
        transfer->hash.addData(bytes);
        if (transfer->file.write(bytes) != bytes.size()) {
            fail(PackageDownloadFault::transport,
                 QStringLiteral("Cannot write download file: ") + transfer->file.errorString());
            return;
        }
        report(false);
    };
    QObject::connect(raw, &QNetworkReply::readyRead, raw, drain);

    const bool finished = co_await framework::signalOrGone(raw, &QNetworkReply::finished);
    if (!finished) {
        throw PackageDownloadError(PackageDownloadFault::transport,
                                   QStringLiteral("Download cancelled"));
    }
    if (raw->bytesAvailable() > 0) drain();
    if (transfer->failure) throw *transfer->failure;
    if (raw->error() == QNetworkReply::OperationCanceledError) {
        throw PackageDownloadError(PackageDownloadFault::timedOut,
                                   QStringLiteral("Download timed out (no data for %1 s)")
                                       .arg(double(limits.inactivity.count()) / 1000.0));
    }
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        throw PackageDownloadError(PackageDownloadFault::httpStatus,
                                   QStringLiteral("HTTP %1").arg(status.toInt()));
    }
    if (raw->error() != QNetworkReply::NoError) {
        throw PackageDownloadError(PackageDownloadFault::transport, raw->errorString());
    }
    // Qt 6.4 can report a connection closed mid-body as a finished reply.
    const QVariant announced = raw->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && announced.toLongLong() != transfer->received) {
        throw PackageDownloadError(PackageDownloadFault::transport,
                                   QStringLiteral("Download incomplete: %1 of %2 bytes")
                                       .arg(transfer->received)
                                       .arg(announced.toLongLong()));
    }
    if (!transfer->file.flush()) {
        throw PackageDownloadError(
            PackageDownloadFault::transport,
            QStringLiteral("Cannot write download file: ") + transfer->file.errorString());
    }
    transfer->file.close();
    report(true);
    removePartial.dismiss();
    PackageDownload done{transfer->file.fileName(), transfer->received,
                         QString::fromLatin1(transfer->hash.result().toHex())};
    co_return done;
}

}  // namespace velmora
