#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <functional>
#include <stdexcept>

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

    // Uploads the file's bytes under `key`. Throws IoError when the file cannot be read and
    // ObjectStorageError when the store refuses it or cannot be reached.
    QCoro::Task<> putFile(QString key, QString localPath,
                          QByteArray contentType = QByteArrayLiteral("text/csv"));

    const QString& url() const { return _url; }
    const QString& bucket() const { return _bucket; }

private:
    QString _url;
    QString _bucket;
    CredentialGetter _credentials;
    std::shared_ptr<QNetworkAccessManager> _network = std::make_shared<QNetworkAccessManager>();
};

}  // namespace framework
