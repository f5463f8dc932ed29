#include "velmora/core/package/package_stale_folders.h"

#include <QDir>
#include <exception>

#include "velmora/core/package/package_file_operations.h"
#include "velmora/core/package/package_logging.h"

namespace velmora {

QStringList removeStaleFolders(PackageFileOperations& files, const QString& directory,
                               const QStringList& prefixes,
                               const std::function<bool(const QString& path)>& abandoned,
                               const QString& who) {
    const QDir folder(directory);
    QStringList removed;
    for (const QString& prefix : prefixes) {
        for (const QString& name : folder.entryList(
                 {prefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString path = folder.filePath(name);
            if (!abandoned(path)) continue;
            try {
                files.removeRecursively(path);
                removed.append(path);
            } catch (const std::exception& e) {
                qCWarning(lcVelmoraPackage).noquote()
                    << who + QStringLiteral(": Cannot remove ") + path + QStringLiteral(": ") +
                           QString::fromUtf8(e.what()) + QStringLiteral(" (non-fatal)");
            }
        }
    }
    return removed;
}

}  // namespace velmora
