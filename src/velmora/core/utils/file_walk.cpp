#include "velmora/core/utils/file_walk.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "framework/core/errors.h"

namespace velmora {

QStringList filesBelow(const QString& directory) {
    QStringList files;
    const QFileInfo root(directory);
    if (!root.exists()) return files;
    if (!root.isDir() || !root.isReadable()) {
        throw framework::IoError(QStringLiteral("Cannot list directory: ") + directory);
    }
    QDirIterator it(directory, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files.append(it.next());
    return files;
}

}  // namespace velmora
