#include "velmora/core/package/package_archive_error.h"

namespace velmora {

namespace {

QString messageFor(PackageArchiveFault fault, const QString& detail) {
    switch (fault) {
        case PackageArchiveFault::absolutePath:
            return QStringLiteral("ZIP contains an absolute path");
        case PackageArchiveFault::traversal:
            return QStringLiteral("ZIP contains a path traversal entry");
        case PackageArchiveFault::notUtf8:
            return QStringLiteral("ZIP contains an entry name that is not UTF-8");
        case PackageArchiveFault::duplicateName:
            return QStringLiteral("ZIP contains the same entry name twice");
        case PackageArchiveFault::linkOrSpecial:
            return QStringLiteral("ZIP contains a link or special file");
        case PackageArchiveFault::limits:
            return detail;
        case PackageArchiveFault::unreadable:
            return QStringLiteral("ZIP archive cannot be read: ") + detail;
        case PackageArchiveFault::writeFailed:
            return QStringLiteral("Failed to write extracted file: ") + detail;
    }
    return detail;
}

}  // namespace

PackageArchiveError::PackageArchiveError(PackageArchiveFault fault, QString entryName,
                                         QString detail)
    : std::runtime_error(messageFor(fault, detail).toStdString()),
      _fault(fault),
      _entryName(std::move(entryName)),
      _detail(std::move(detail)) {}

}  // namespace velmora
