#pragma once

#include <QString>
#include <QtGlobal>

namespace quintarel {

// The further source extension the file panels and the dream collector treat as code
// (MATLAB's ".m").
inline constexpr char kMurnExtraSourceExtension[] = "m";

// One entry of a Murn folder listing. Two entries are equal when their paths are.
struct MurnFileEntry {
    QString name;
    QString path;
    // Links are not followed, so a link is never a directory.
    bool isDir = false;
    // Bytes; a negative size is stored as 0.
    qint64 size = 0;

    // Reads the entity's own status (links not followed) synchronously; a missing entity gives
    // a file of size 0.
    static MurnFileEntry fromEntity(const QString& path);
    // An entry from a status already read.
    static MurnFileEntry make(const QString& path, bool isDir, qint64 size);
    // The last non-empty segment of `path` ("\" and "/" both split), else the whole path.
    static QString nameOf(const QString& path);

    // Lower-cased text after the last dot of the name; empty for a directory, for no dot and
    // for a name ending in a dot.
    QString extension() const;
    bool isHidden() const { return name.startsWith(u'.'); }
    // "" for a directory or 0 bytes, else "N B", "x.y KB", "x.y MB" or "x.y GB".
    QString sizeDisplay() const;
    // "MurnFileEntry(name: …, isDir: …, size: …)".
    QString toString() const;

    bool operator==(const MurnFileEntry& other) const { return path == other.path; }
};

}  // namespace quintarel
