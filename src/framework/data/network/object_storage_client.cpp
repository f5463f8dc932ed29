#include "framework/data/network/object_storage_client.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QHostAddress>
#include <QNetworkReply>
#include <QUrl>
#include <memory>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/data/network/object_storage_signing.h"
#include "framework/platform/deployment_settings.h"

namespace framework {

namespace {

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

QCoro::Task<> ObjectStorageClient::putFile(QString key, QString localPath, QByteArray contentType) {
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("cannot read %1: %2").arg(localPath, file.errorString()));
    }
    const QByteArray body = file.readAll();
    const AliyunOssCredentials credentials = _credentials();
    ObjectStorageRequest signing{
        .method = "PUT",
        .bucket = _bucket,
        .key = key,
        .query = {},
        .contentType = contentType,
        .contentSha256 = object_storage::sha256Hex(body),
        .date = Clock::now().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1(),
        .securityToken = credentials.securityToken.toUtf8(),
    };
    QUrl url(_url + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(_bucket)) + u'/' +
                 QString::fromLatin1(object_storage::encodeKey(key)),
             QUrl::StrictMode);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setRawHeader("x-date", signing.date);
    request.setRawHeader("x-content-sha256", signing.contentSha256);
    request.setRawHeader("x-security-token", signing.securityToken);
    request.setRawHeader("Authorization",
                         object_storage::authorization(
                             credentials.accessKeyId,
                             object_storage::signature(credentials.accessKeySecret, signing)));
    request.setTransferTimeout(120'000);
    std::unique_ptr<QNetworkReply> reply(_network->put(request, body));
    co_await reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        const QString answer = status ? QString::fromUtf8(reply->read(300)) : reply->errorString();
        throw ObjectStorageError(status, answer);
    }
}

}  // namespace framework
