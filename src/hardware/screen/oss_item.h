#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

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

// `key` less the first occurrence of `prefix`: the name a row shows.
QString relativeOssName(const QString& key, const QString& prefix);

// An object key that cannot become a local path below the chosen folder.
class RefusedObjectKey : public std::runtime_error {
public:
    explicit RefusedObjectKey(const QString& key);
    const QString& key() const { return _key; }

private:
    QString _key;
};

// The longest file name the local file systems take.
inline constexpr qsizetype kMaxObjectStepBytes = 255;

// The local path of object `key`, listed under `prefix`, below `folder` (an existing folder).
// The key must start with the prefix; the rest is split at "/" and "" into steps, and a key
// ending in a separator names a folder. Throws RefusedObjectKey for a rest that is empty,
// starts with a separator or a drive ("C:"), has an empty, "." or ".." step, a step longer than
// kMaxObjectStepBytes in UTF-8 or a control character, leaves the folder once cleaned, or passes
// through a symbolic link below it.
QString ossObjectPath(const QString& folder, const QString& key, const QString& prefix);

}  // namespace hardware
