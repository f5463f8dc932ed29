#include "hardware/screen/oss_item.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "framework/core/errors.h"
#include "hardware/hardware_logging.h"

namespace hardware {

namespace {

using framework::Json;

// A member that is one element or a list of them, as a list; anything absent gives none.
QList<Json> ossElements(const Json& parent, const char* name) {
    if (!parent.is_object() || !parent.contains(name)) return {};
    const Json& member = parent[name];
    if (member.is_array()) return QList<Json>(member.begin(), member.end());
    return {member};
}

// A text element of an entry; throws for a member of another shape.
std::optional<QString> ossText(const Json& entry, const char* name) {
    if (!entry.is_object()) throw framework::JsonTypeError(name, "expected an element");
    if (!entry.contains(name)) return std::nullopt;
    const Json& member = entry[name];
    if (!member.is_string()) throw framework::JsonTypeError(name, "expected a text element");
    return framework::json::utf8Text(member.get<std::string>());
}

const Json& listingResult(const Json& listing) {
    if (!listing.is_object() || !listing.contains("ListBucketResult") ||
        !listing["ListBucketResult"].is_object()) {
        throw framework::JsonTypeError("ListBucketResult", "expected a listing");
    }
    return listing["ListBucketResult"];
}

}  // namespace

QList<OSSItem> readOssItems(const Json& listing, const QString& prefix) {
    QList<OSSItem> folders;
    QList<OSSItem> files;
    try {
        for (const Json& entry : ossElements(listingResult(listing), "CommonPrefixes")) {
            const QString key = ossText(entry, "Prefix").value_or(QString());
            folders.append({key, relativeOssName(key, prefix), OSSItemType::folder, {}, {}});
        }
    } catch (const std::exception& e) {
        qCDebug(lcHardwareOss) << "folders of the listing:" << e.what();
    }
    try {
        for (const Json& entry : ossElements(listingResult(listing), "Contents")) {
            const QString key = ossText(entry, "Key").value_or(QString());
            if (key == prefix) continue;
            OSSItem item{key,
                         relativeOssName(key, prefix),
                         OSSItemType::file,
                         ossText(entry, "LastModified"),
                         {}};
            bool whole = false;
            const qint64 size = ossText(entry, "Size").value_or(QString()).toLongLong(&whole);
            if (whole) item.size = size;
            files.append(std::move(item));
        }
    } catch (const std::exception& e) {
        qCDebug(lcHardwareOss) << "files of the listing:" << e.what();
    }
    return folders + files;
}

QStringList readOssObjectKeys(const Json& listing, const QString& prefix) {
    QStringList keys;
    for (const Json& entry : ossElements(listingResult(listing), "Contents")) {
        if (!entry.is_object() || !entry.contains("Key") || !entry["Key"].is_string()) continue;
        const QString key = framework::json::utf8Text(entry["Key"].get<std::string>());
        if (key != prefix) keys.append(key);
    }
    return keys;
}

QString parentOssPrefix(const QString& prefix) {
    const QStringList pieces = prefix.split(u'/');
    if (pieces.size() <= 2) return QStringLiteral("/");
    return pieces.mid(0, pieces.size() - 2).join(u'/') + u'/';
}

QString relativeOssName(const QString& key, const QString& prefix) {
    const qsizetype at = prefix.isEmpty() ? -1 : key.indexOf(prefix);
    if (at < 0) return key;
    return key.left(at) + key.mid(at + prefix.size());
}

RefusedObjectKey::RefusedObjectKey(const QString& key)
    : std::runtime_error((QStringLiteral("对象名不能作为本地路径: ") + key).toStdString()),
      _key(key) {}

QString ossObjectPath(const QString& folder, const QString& key, const QString& prefix) {
    const auto refuse = [&key] { throw RefusedObjectKey(key); };
    if (!key.startsWith(prefix)) refuse();
    const QString rest = key.mid(prefix.size());
    if (rest.isEmpty() || rest.startsWith(u'/') || rest.startsWith(u'\\')) refuse();
    QStringList steps = rest.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    if (steps.size() > 1 && steps.last().isEmpty()) steps.removeLast();
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(steps.first()).hasMatch()) refuse();
    for (const QString& step : steps) {
        if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String("..")) refuse();
        // A longer name cannot be created, and its failure would end the whole batch.
        if (step.toUtf8().size() > kMaxObjectStepBytes) refuse();
        for (const QChar c : step) {
            if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
                refuse();
            }
        }
    }
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString path = QDir::cleanPath(root + u'/' + steps.join(u'/'));
    if (!path.startsWith(root + u'/')) refuse();
    // Every step that exists already must be a real folder or file, not a link out of it.
    QString walked = root;
    for (const QString& step : steps) {
        walked += u'/' + step;
        if (QFileInfo(walked).isSymLink()) refuse();
    }
    return path;
}

}  // namespace hardware
