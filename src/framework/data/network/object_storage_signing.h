#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace framework {

// The request signature of the object store, shared by the client and the stand-in. Objects are
// addressed path-style, "<url>/<bucket>/<encoded key>"; keys are UTF-8 and percent-encoded per
// RFC 3986 with "/" kept (so a backslash travels as %5C and is stored byte for byte).
//
// Every request carries "x-date" (UTC yyyyMMdd'T'HHmmss'Z'), "x-content-sha256" (hex SHA-256 of
// the body), "x-security-token" and "Authorization: HMAC-SHA256 Credential=<key id>,
// Signature=<hex>", the signature an HMAC-SHA256 keyed with the secret over these lines joined
// by "\n": the method; "/" + bucket + "/" + encoded key; the query sorted by name, each
// "name=value" encoded, joined by "&"; "content-type:" + value; "x-content-sha256:" + value;
// "x-date:" + value; "x-security-token:" + value.
struct ObjectStorageRequest {
    QByteArray method;
    QString bucket;
    QString key;
    QList<QPair<QString, QString>> query;
    QByteArray contentType;
    QByteArray contentSha256;
    QByteArray date;
    QByteArray securityToken;
};

namespace object_storage {

QByteArray encodeKey(const QString& key);
QByteArray canonicalText(const ObjectStorageRequest& request);
// Lower-case hex.
QByteArray signature(const QString& secret, const ObjectStorageRequest& request);
QByteArray sha256Hex(const QByteArray& body);
QByteArray authorization(const QString& keyId, const QByteArray& signature);

}  // namespace object_storage

}  // namespace framework
