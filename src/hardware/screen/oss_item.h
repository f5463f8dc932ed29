#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "framework/core/json/json.h"

namespace hardware {

enum class OSSItemType { folder, file };

// One row of an object-store folder listing.
struct OSSItem {
    QString key;   // the whole object key or folder prefix
    QString name;  // the key less the listed prefix (folders keep their trailing "/")
    OSSItemType type = OSSItemType::file;
    std::optional<QString> lastModified;  // as the store sent it
    std::optional<qint64> size;           // none when the store's size is not a whole number
    bool operator==(const OSSItem&) const = default;
};

// The rows of a listing (the xmlToJson form of a ListBucketResult) of the folder `prefix`:
// its common prefixes as folders, then its objects as files, each in the store's order; the
// folder's own placeholder object (key equal to `prefix`) is left out. A member may be one
// element or a list of them. A malformed folder part or file part is logged and left out
// whole; the other part still counts. Never throws.
QList<OSSItem> readOssItems(const framework::Json& listing, const QString& prefix);

// The keys of every object of a listing made without a delimiter, except `prefix` itself and
// entries without a key, in order. Throws JsonTypeError for a reply that is no listing.
QStringList readOssObjectKeys(const framework::Json& listing, const QString& prefix);

// The folder above `prefix`: "a/b/c/" gives "a/b/", and a prefix of one level or none gives "/".
QString parentOssPrefix(const QString& prefix);

// `key` less the first occurrence of `prefix`.
QString relativeOssName(const QString& key, const QString& prefix);

// `relative` below `folder`, where relative is an object name from the store. Throws
// StateError for a name that would leave the folder: empty, absolute, with "." or ".."
// steps or control characters.
QString localOssPath(const QString& folder, const QString& relative);

}  // namespace hardware
