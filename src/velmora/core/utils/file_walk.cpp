#include "velmora/core/utils/file_walk.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

#include "framework/core/errors.h"

namespace velmora {

QStringList filesBelow(const QString& directory, FileWalkOptions options) {
    QStringList files;
    const QFileInfo root(directory);
    if (!root.exists()) return files;
    if (!root.isDir() || !root.isReadable()) {
        throw framework::IoError(QStringLiteral("Cannot list directory: ") + directory);
    }
    QDirIterator it(directory, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    const QDir base(directory);
    while (it.hasNext()) {
        const QString path = it.next();
        if (options.skipDotNames) {
            const QStringList parts = base.relativeFilePath(path).split(u'/');
            if (std::any_of(parts.begin(), parts.end(),
                            [](const QString& part) { return part.startsWith(u'.'); }))
                continue;
        }
        files.append(path);
    }
    return files;
}

}  // namespace velmora
