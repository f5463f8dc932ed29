#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

// An Office package (a zip archive) read from memory. Listing reads the entry headers only;
// a part is inflated when it is asked for. Caps against zip bombs: at most 10,000 entries,
// 50 MiB per inflated part and 200 MiB for all parts of one archive together. Not a zip, a
// broken entry or a cap passed: OfficeFileException "Failed to extract ZIP archive" with the
// cause. Any thread; one thread per archive.
class OfficeArchive {
public:
    static constexpr qsizetype kMaxEntries = 10000;
    static constexpr qint64 kMaxPartBytes = 50LL * 1024 * 1024;
    static constexpr qint64 kMaxTotalBytes = 200LL * 1024 * 1024;

    // Reads the entry list.
    explicit OfficeArchive(QByteArray bytes);

    // The file entries (folders excluded), in archive order.
    const QStringList& entryNames() const { return _files; }
    bool contains(const QString& name) const { return _files.contains(name); }
    // The bytes of the first entry of exactly that name; nullopt when there is none.
    std::optional<QByteArray> read(const QString& name);
    // Names of the file entries that start with `prefix` and end with ".xml", in archive order.
    QStringList listFiles(const QString& prefix) const;

private:
    QByteArray _bytes;
    QStringList _files;
    qint64 _inflated = 0;
};

}  // namespace velmora
