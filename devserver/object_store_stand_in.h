#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace devserver {

struct DevRequest;

// One answer of the object store: a status and an XML (or object) body.
struct ObjectStoreReply {
    int status = 200;
    QByteArray contentType = "application/xml";
    QByteArray body;
};

// The stand-in cloud object store below "/oss/<bucket>/", signed as
// framework/data/network/object_storage_signing.h describes. It hands out credentials per
// tenant (getOssToken) and checks on every request the token, its expiry, an x-date within
// 900 s, the body hash, the signature and that the key lies under "<tenant>/" or "<tenant>\";
// refusals are 403 with the code AccessDenied, SignatureDoesNotMatch or ExpiredToken, and
// InvalidObjectName for a key with a ".." segment. PUT
// stores an object, GET of a key answers it, GET of the bucket lists keys (prefix, delimiter,
// max-keys, marker; NextMarker on a truncated listing).
class ObjectStoreStandIn {
public:
    static constexpr auto kPathPrefix = "/oss/";

    // The credentials as getOssToken's data carries them (accessKeyId, accessKeySecret,
    // securityToken, expiration), valid for `lifetimeSeconds` (negative: already expired).
    framework::Json issueCredentials(const QString& tenant);
    void setCredentialLifetime(qint64 seconds) { _lifetimeSeconds = seconds; }
    // Uploads of this key answer 500 (a failing store), until cleared with `failing` false.
    void setKeyFailing(const QString& key, bool failing = true) {
        if (failing)
            _failingKeys.insert(key);
        else
            _failingKeys.remove(key);
    }

    ObjectStoreReply handle(const DevRequest& request);
    std::optional<QByteArray> object(const QString& bucket, const QString& key) const;
    void putObject(const QString& bucket, const QString& key, const QByteArray& body);
    // A tenant's files to browse: two folders (one of 1,001 objects, more than a listing page),
    // a few files and band keys with backslashes, which a "/" listing does not show.
    void seedBrowsableObjects(const QString& bucket, const QString& tenant);

private:
    struct Credential {
        QString keyId;
        QString secret;
        QString tenant;
        qint64 expiresAtMs = 0;
    };
    QHash<QString, Credential> _byToken;
    QMap<QString, QMap<QString, QByteArray>> _objects;  // bucket -> key -> bytes
    QMap<QString, QMap<QString, qint64>> _modified;     // bucket -> key -> time of the put (ms)
    QSet<QString> _failingKeys;
    qint64 _lifetimeSeconds = 3600;
    int _issued = 0;
};

}  // namespace devserver
