#include "framework/data/network/object_storage_signing.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QUrl>
#include <algorithm>

namespace framework::object_storage {

QByteArray encodeKey(const QString& key) { return QUrl::toPercentEncoding(key, "/"); }

QByteArray canonicalText(const ObjectStorageRequest& request) {
    auto query = request.query;
    std::sort(query.begin(), query.end());
    QList<QByteArray> pairs;
    for (const auto& [name, value] : query) {
        pairs.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    }
    const QList<QByteArray> lines{
        request.method,
        '/' + QUrl::toPercentEncoding(request.bucket) + '/' + encodeKey(request.key),
        pairs.join('&'),
        "content-type:" + request.contentType,
        "x-content-sha256:" + request.contentSha256,
        "x-date:" + request.date,
        "x-security-token:" + request.securityToken,
    };
    return lines.join('\n');
}

QByteArray signature(const QString& secret, const ObjectStorageRequest& request) {
    return QMessageAuthenticationCode::hash(canonicalText(request), secret.toUtf8(),
                                            QCryptographicHash::Sha256)
        .toHex();
}

QByteArray sha256Hex(const QByteArray& body) {
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
}

QByteArray authorization(const QString& keyId, const QByteArray& signature) {
    return "HMAC-SHA256 Credential=" + keyId.toUtf8() + ", Signature=" + signature;
}

}  // namespace framework::object_storage
