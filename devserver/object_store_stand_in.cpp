#include "devserver/object_store_stand_in.h"

#include <QDateTime>
#include <QUrl>

#include "devserver/endpoints/json_record_store.h"
#include "devserver/http_types.h"
#include "framework/data/network/object_storage_signing.h"

namespace devserver {

namespace {

ObjectStoreReply refusal(const char* code) {
    return {403, "application/xml",
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Error><Code>") + code +
                "</Code></Error>"};
}

QByteArray escaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

}  // namespace

framework::Json ObjectStoreStandIn::issueCredentials(const QString& tenant) {
    ++_issued;
    Credential c{QStringLiteral("stand-in-key-%1").arg(_issued),
                 QStringLiteral("stand-in-secret-%1").arg(_issued), tenant,
                 nowMs() + _lifetimeSeconds * 1000};
    const QString token = QStringLiteral("stand-in-token-%1").arg(_issued);
    _byToken.insert(token, c);
    framework::Json out = framework::Json::object();
    out["securityToken"] = token.toStdString();
    out["accessKeySecret"] = c.secret.toStdString();
    out["accessKeyId"] = c.keyId.toStdString();
    out["expiration"] =
        QDateTime::fromMSecsSinceEpoch(c.expiresAtMs, Qt::UTC).toString(Qt::ISODate).toStdString();
    return out;
}

std::optional<QByteArray> ObjectStoreStandIn::object(const QString& bucket,
                                                     const QString& key) const {
    const auto objects = _objects.value(bucket);
    const auto it = objects.find(key);
    if (it == objects.end()) return std::nullopt;
    return *it;
}

void ObjectStoreStandIn::seedBrowsableObjects(const QString& bucket, const QString& tenant) {
    const QString root = tenant + u'/';
    putObject(bucket, root, {});
    putObject(bucket, root + QStringLiteral("说明.txt"), "研究数据导出目录\n");
    putObject(bucket, root + QStringLiteral("subjects.csv"), "id,name\n1,张晓明\n2,李思雨\n");
    putObject(bucket, root + QStringLiteral("reports/"), {});
    putObject(bucket, root + QStringLiteral("reports/2026-12/weekly.csv"), "week,count\n50,12\n");
    putObject(bucket, root + QStringLiteral("reports/summary.json"), R"({"subjects":2})");
    for (int i = 1; i <= 1001; ++i) {
        putObject(bucket, root + QStringLiteral("band_rows/row_%1.csv").arg(i, 4, 10, QChar(u'0')),
                  QByteArray::number(i) + "\n");
    }
    putObject(bucket, tenant + QStringLiteral("\\band_data\\7\\1\\12_20261218.csv"), "x\n1\n");
}

void ObjectStoreStandIn::putObject(const QString& bucket, const QString& key,
                                   const QByteArray& body) {
    _objects[bucket][key] = body;
    _modified[bucket][key] = nowMs();
}

ObjectStoreReply ObjectStoreStandIn::handle(const DevRequest& r) {
    const QString rest = r.path.mid(qsizetype(qstrlen(kPathPrefix)));
    const qsizetype slash = rest.indexOf(u'/');
    const QString bucket = slash < 0 ? rest : rest.left(slash);
    const QString key = slash < 0 ? QString() : rest.mid(slash + 1);

    const auto credential = _byToken.constFind(QString::fromUtf8(r.header("x-security-token")));
    if (credential == _byToken.constEnd()) return refusal("AccessDenied");
    if (credential->expiresAtMs <= nowMs()) return refusal("ExpiredToken");
    const QDateTime date = QDateTime::fromString(QString::fromLatin1(r.header("x-date")),
                                                 QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QDateTime utc = date;
    utc.setTimeSpec(Qt::UTC);
    if (!date.isValid() || std::abs(utc.msecsTo(QDateTime::currentDateTimeUtc())) > 900'000) {
        return refusal("AccessDenied");
    }
    if (r.header("x-content-sha256") != framework::object_storage::sha256Hex(r.rawBody)) {
        return refusal("SignatureDoesNotMatch");
    }
    framework::ObjectStorageRequest signing{
        .method = r.method,
        .bucket = bucket,
        .key = key,
        .query = {},
        .contentType = r.header("Content-Type"),
        .contentSha256 = r.header("x-content-sha256"),
        .date = r.header("x-date"),
        .securityToken = r.header("x-security-token"),
    };
    for (const auto& [name, value] : r.query.queryItems(QUrl::FullyDecoded)) {
        signing.query.append({name, value});
    }
    const QByteArray expected = framework::object_storage::authorization(
        credential->keyId, framework::object_storage::signature(credential->secret, signing));
    if (r.header("Authorization") != expected) return refusal("SignatureDoesNotMatch");

    const QString tenant = credential->tenant;
    const auto inTenant = [&](const QString& k) {
        return k.startsWith(tenant + u'/') || k.startsWith(tenant + u'\\');
    };
    if (r.method == "PUT") {
        if (!inTenant(key)) return refusal("AccessDenied");
        const auto segments = QString(key).replace(u'\\', u'/').split(u'/');
        if (segments.contains(QStringLiteral(".."))) return refusal("InvalidObjectName");
        if (_failingKeys.contains(key))
            return {500, "application/xml", "<Error><Code>InternalError</Code></Error>"};
        putObject(bucket, key, r.rawBody);
        return {200, "application/xml", {}};
    }
    if (r.method != "GET") return {405, "application/xml", {}};
    if (!key.isEmpty()) {
        if (!inTenant(key)) return refusal("AccessDenied");
        const auto body = object(bucket, key);
        if (!body) return {404, "application/xml", "<Error><Code>NoSuchKey</Code></Error>"};
        return {200, "application/octet-stream", *body};
    }
    const QString prefix = r.query.queryItemValue(QStringLiteral("prefix"), QUrl::FullyDecoded);
    if (!inTenant(prefix)) return refusal("AccessDenied");
    const QString delimiter =
        r.query.queryItemValue(QStringLiteral("delimiter"), QUrl::FullyDecoded);
    const QString marker = r.query.queryItemValue(QStringLiteral("marker"), QUrl::FullyDecoded);
    bool ok = false;
    qint64 maxKeys =
        r.query.queryItemValue(QStringLiteral("max-keys"), QUrl::FullyDecoded).toLongLong(&ok);
    if (!ok || maxKeys <= 0) maxKeys = 1000;

    QByteArray contents;
    QByteArray prefixes;
    QString last;
    qint64 count = 0;
    bool truncated = false;
    QString lastPrefix;
    const auto objects = _objects.value(bucket);
    for (auto it = objects.upperBound(marker); it != objects.end(); ++it) {
        if (!it.key().startsWith(prefix)) continue;
        const qsizetype cut = delimiter.isEmpty() ? -1 : it.key().indexOf(delimiter, prefix.size());
        if (cut >= 0) {
            const QString common = it.key().left(cut + delimiter.size());
            if (common == lastPrefix) continue;
            if (count == maxKeys) {
                truncated = true;
                break;
            }
            lastPrefix = common;
            prefixes += "<CommonPrefixes><Prefix>" + escaped(common) + "</Prefix></CommonPrefixes>";
        } else {
            if (count == maxKeys) {
                truncated = true;
                break;
            }
            const QString modified =
                QDateTime::fromMSecsSinceEpoch(_modified.value(bucket).value(it.key()), Qt::UTC)
                    .toString(Qt::ISODateWithMs);
            contents += "<Contents><Key>" + escaped(it.key()) + "</Key><LastModified>" +
                        modified.toUtf8() + "</LastModified><Size>" +
                        QByteArray::number(it->size()) + "</Size></Contents>";
        }
        last = it.key();
        ++count;
    }
    QByteArray body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ListBucketResult><Name>" +
                      escaped(bucket) + "</Name><Prefix>" + escaped(prefix) +
                      "</Prefix><IsTruncated>" + (truncated ? "true" : "false") + "</IsTruncated>";
    if (truncated) body += "<NextMarker>" + escaped(last) + "</NextMarker>";
    body += contents + prefixes + "</ListBucketResult>";
    return {200, "application/xml", body};
}

}  // namespace devserver
