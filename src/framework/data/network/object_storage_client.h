#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>
#include <functional>
#include <stdexcept>

#include "framework/data/network/object_listing.h"
#include "framework/models/upload/aliyun_oss_credentials.h"

namespace framework {

// A refused or failed object-store request: the HTTP status (0 without a reply) and the start
// of the store's answer (its error code); never a credential.
class ObjectStorageError : public std::runtime_error {
public:
    ObjectStorageError(int status, const QString& message);
    int status() const { return _status; }

private:
    int _status;
};

// The object store for uploads with temporary credentials, addressed and signed as
// object_storage_signing.h describes. The credential getter is asked at every request; the
// values are never logged. UI thread.
class ObjectStorageClient {
public:
    using CredentialGetter = std::function<AliyunOssCredentials()>;

    // `url` must be https, or http to a loopback host; otherwise StateError.
    ObjectStorageClient(QString url, QString bucket, CredentialGetter credentials);
    // The deployment's "object_storage_url" and "object_storage_bucket".
    static ObjectStorageClient fromDeployment(CredentialGetter credentials);

    // Uploads the file's bytes under `key`; the file is read and hashed on a pool thread. Throws
    // IoError when the file cannot be read and ObjectStorageError when the store refuses it or
    // cannot be reached.
    QCoro::Task<> putFile(QString key, QString localPath,
                          QByteArray contentType = QByteArrayLiteral("text/csv"));

    // One page of the keys under `prefix`, folders cut at `delimiter` (empty: none), from after
    // `marker`. Throws ObjectStorageError, or JsonDecodeError for an answer that is no listing.
    QCoro::Task<ObjectListing> list(QString prefix, QString delimiter = {}, int maxKeys = 1000,
                                    QString marker = {});
    // The same request, answering the store's XML as it came. Throws ObjectStorageError.
    QCoro::Task<QByteArray> listXml(QString prefix, QString delimiter = {}, int maxKeys = 1000,
                                    QString marker = {});
    // Streams the object to `targetPath` through a QSaveFile (user-only); nothing is left there
    // when it fails. More than `maxBytes` aborts with ObjectStorageError.
    QCoro::Task<> get(QString key, QString targetPath, qint64 maxBytes);

    const QString& url() const { return _url; }
    const QString& bucket() const { return _bucket; }

private:
    QNetworkReply* send(const QByteArray& method, const QString& key,
                        const QList<QPair<QString, QString>>& query, const QByteArray& body,
                        const QByteArray& contentType, QByteArray bodySha256 = {});

    QString _url;
    QString _bucket;
    CredentialGetter _credentials;
    std::shared_ptr<QNetworkAccessManager> _network = std::make_shared<QNetworkAccessManager>();
};

}  // namespace framework
