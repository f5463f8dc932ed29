#include "framework/data/network/object_storage_client.h"

#include <QCoroFuture>
#include <QFile>
#include <QHostAddress>
#include <QNetworkReply>
#include <QSaveFile>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/data/network/http_transfer.h"
#include "framework/data/network/object_storage_signing.h"
#include "framework/platform/deployment_settings.h"
#include "framework/platform/owner_bound.h"

namespace framework {

namespace {

// Resumes from the event loop, never inside the reply's finished(): an abort (the transfer
// limit, a cap) emits it from within abort(), which must return before the reply goes.
QCoro::Task<> awaitObjectReply(http_transfer::ReplyPtr& reply) {
    if (reply->isFinished()) co_return;
    QCoro::Task<bool> finishing = signalOrGone(reply.get(), &QNetworkReply::finished);
    if (co_await std::move(finishing)) co_return;
    // The access manager deleted the reply with the client.
    (void)reply.release();
    throw ObjectStorageError(0, QStringLiteral("the client went away"));
}

bool isLoopback(const QUrl& url) {
    if (url.host() == QLatin1String("localhost")) return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

}  // namespace

ObjectStorageError::ObjectStorageError(int status, const QString& message)
    : std::runtime_error(
          QStringLiteral("object store answered %1: %2").arg(status).arg(message).toStdString()),
      _status(status) {}

ObjectStorageClient::ObjectStorageClient(QString url, QString bucket, CredentialGetter credentials)
    : _url(std::move(url)), _bucket(std::move(bucket)), _credentials(std::move(credentials)) {
    while (_url.endsWith(u'/')) _url.chop(1);
    const QUrl parsed(_url);
    const bool secure = parsed.scheme() == QLatin1String("https");
    const bool local = parsed.scheme() == QLatin1String("http") && isLoopback(parsed);
    if (!parsed.isValid() || (!secure && !local) || _bucket.isEmpty()) {
        throw StateError(QStringLiteral("the object store needs an https address and a bucket"));
    }
}

ObjectStorageClient ObjectStorageClient::fromDeployment(CredentialGetter credentials) {
    return ObjectStorageClient(DeploymentSettings::value(QStringLiteral("object_storage_url")),
                               DeploymentSettings::value(QStringLiteral("object_storage_bucket")),
                               std::move(credentials));
}

QNetworkReply* ObjectStorageClient::send(const QByteArray& method, const QString& key,
                                         const QList<QPair<QString, QString>>& query,
                                         const QByteArray& body, const QByteArray& contentType,
                                         QByteArray bodySha256) {
    const AliyunOssCredentials credentials = _credentials();
    ObjectStorageRequest signing{
        .method = method,
        .bucket = _bucket,
        .key = key,
        .query = query,
        .contentType = contentType,
        .contentSha256 = bodySha256.isEmpty() ? object_storage::sha256Hex(body) : bodySha256,
        .date = Clock::now().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1(),
        .securityToken = credentials.securityToken.toUtf8(),
    };
    QByteArray target = _url.toUtf8() + '/' + QUrl::toPercentEncoding(_bucket) + '/' +
                        object_storage::encodeKey(key);
    QList<QByteArray> pairs;
    for (const auto& [name, value] : query) {
        pairs.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    }
    if (!pairs.isEmpty()) target += '?' + pairs.join('&');
    QNetworkRequest request(QUrl::fromEncoded(target, QUrl::StrictMode));
    if (!contentType.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setRawHeader("x-date", signing.date);
    request.setRawHeader("x-content-sha256", signing.contentSha256);
    request.setRawHeader("x-security-token", signing.securityToken);
    request.setRawHeader("Authorization",
                         object_storage::authorization(
                             credentials.accessKeyId,
                             object_storage::signature(credentials.accessKeySecret, signing)));
    request.setTransferTimeout(120'000);
    return _network->sendCustomRequest(request, method, body);
}

namespace {

void throwUnlessOk(QNetworkReply& reply) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        throw ObjectStorageError(status,
                                 status ? QString::fromUtf8(reply.read(300)) : reply.errorString());
    }
}

}  // namespace

QCoro::Task<> ObjectStorageClient::putFile(QString key, QString localPath, QByteArray contentType) {
    struct Read {
        QByteArray body;
        QByteArray sha256;
        QString error;
    };
    // A band file runs to tens of megabytes: reading and hashing it would stall this thread.
    QFuture<Read> reading = QtConcurrent::run([localPath] {
        QFile file(localPath);
        if (!file.open(QIODevice::ReadOnly)) return Read{{}, {}, file.errorString()};
        Read read{file.readAll(), {}, {}};
        read.sha256 = object_storage::sha256Hex(read.body);
        return read;
    });
    const Read read = co_await qCoro(reading).waitForFinished();
    if (!read.error.isEmpty()) {
        throw IoError(QStringLiteral("cannot read %1: %2").arg(localPath, read.error));
    }
    http_transfer::ReplyPtr reply(send("PUT", key, {}, read.body, contentType, read.sha256));
    co_await awaitObjectReply(reply);
    throwUnlessOk(*reply);
}

QCoro::Task<ObjectListing> ObjectStorageClient::list(QString prefix, QString delimiter, int maxKeys,
                                                     QString marker) {
    auto listing = listXml(std::move(prefix), std::move(delimiter), maxKeys, std::move(marker));
    co_return ObjectListing::fromXml(co_await std::move(listing));
}

QCoro::Task<QByteArray> ObjectStorageClient::listXml(QString prefix, QString delimiter, int maxKeys,
                                                     QString marker) {
    QList<QPair<QString, QString>> query{{QStringLiteral("prefix"), prefix},
                                         {QStringLiteral("max-keys"), QString::number(maxKeys)}};
    if (!delimiter.isEmpty()) query.append({QStringLiteral("delimiter"), delimiter});
    if (!marker.isEmpty()) query.append({QStringLiteral("marker"), marker});
    http_transfer::ReplyPtr reply(send("GET", {}, query, {}, {}));
    co_await awaitObjectReply(reply);
    throwUnlessOk(*reply);
    co_return reply->readAll();
}

QCoro::Task<> ObjectStorageClient::get(QString key, QString targetPath, qint64 maxBytes) {
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly)) {
        throw IoError(QStringLiteral("cannot write %1: %2").arg(targetPath, target.errorString()));
    }
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    http_transfer::ReplyPtr reply(send("GET", key, {}, {}, {}));
    qint64 received = 0;
    bool tooLarge = false;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&, raw = reply.get()] {
        const QByteArray chunk = raw->readAll();
        received += chunk.size();
        if (received > maxBytes) {
            tooLarge = true;
            raw->abort();
            return;
        }
        target.write(chunk);
    });
    co_await awaitObjectReply(reply);
    if (tooLarge) {
        target.cancelWriting();
        throw ObjectStorageError(
            0, QStringLiteral("the object is larger than %1 bytes").arg(maxBytes));
    }
    throwUnlessOk(*reply);
    const QByteArray rest = reply->readAll();
    if (received + rest.size() > maxBytes) {
        target.cancelWriting();
        throw ObjectStorageError(
            0, QStringLiteral("the object is larger than %1 bytes").arg(maxBytes));
    }
    target.write(rest);
    if (!target.commit()) {
        throw IoError(QStringLiteral("cannot write %1: %2").arg(targetPath, target.errorString()));
    }
}

}  // namespace framework
