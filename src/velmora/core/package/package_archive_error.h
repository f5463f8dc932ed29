#pragma once

#include <QString>
#include <stdexcept>

namespace velmora {

// Why a package archive was refused. Each installer words the reason in its own messages.
enum class PackageArchiveFault {
    absolutePath,   // empty name, a root, a drive or a network share
    traversal,      // climbs out of the extraction root, resolves to it, or holds a control,
                    // bidi-override or lookalike-slash character
    duplicateName,  // names an entry again, or one that differs from another only in case
    notUtf8,        // the entry name is not UTF-8
    linkOrSpecial,  // a link, hard link, device, FIFO or socket
    limits,         // more entries or more inflated bytes than the extractor allows
    unreadable,     // not a ZIP, truncated, encrypted or failing its checks
    writeFailed,    // the destination could not be written
};

// A refused or failed extraction. `what()` is the installers' English message; `entryName()`
// is the entry concerned (empty for the archive as a whole); `detail()` adds the reader's or the
// file system's own text where there is one.
class PackageArchiveError : public std::runtime_error {
public:
    PackageArchiveError(PackageArchiveFault fault, QString entryName, QString detail = {});

    PackageArchiveFault fault() const { return _fault; }
    const QString& entryName() const { return _entryName; }
    const QString& detail() const { return _detail; }
    QString message() const { return QString::fromStdString(what()); }

private:
    PackageArchiveFault _fault;
    QString _entryName;
    QString _detail;
};

}  // namespace velmora
