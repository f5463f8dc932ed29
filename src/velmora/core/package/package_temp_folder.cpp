#include "velmora/core/package/package_temp_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

#include "velmora/core/package/package_file_operations.h"
#include "velmora/core/package/package_stale_folders.h"

namespace velmora {

namespace {

const QString kFolderPrefix = QStringLiteral("velmora-packages-");
const QString kOwnerLock = QStringLiteral(".owner.lock");

// The process's folder and the lock that marks it as in use until the process ends.
struct OwnedFolder {
    // QTemporaryDir makes the folder with mode 0700 under a random name.
    QTemporaryDir folder{QDir::tempPath() + u'/' + kFolderPrefix + QStringLiteral("XXXXXX")};
    std::unique_ptr<QLockFile> owner;
};

std::unique_ptr<OwnedFolder> makeOwnedFolder() {
    PackageTempFolder::removeAbandoned();
    auto made = std::make_unique<OwnedFolder>();
    if (!made->folder.isValid()) return made;
    made->owner = std::make_unique<QLockFile>(made->folder.filePath(kOwnerLock));
    made->owner->setStaleLockTime(0);
    made->owner->tryLock(0);
    return made;
}

}  // namespace

void PackageTempFolder::removeAbandoned() {
    removeStaleFolders(
        *PackageFileOperations::real(), QDir::tempPath(), {kFolderPrefix},
        [](const QString& path) {
            QLockFile owner(QDir(path).filePath(kOwnerLock));
            // Stale only when its process is gone, however old the lock.
            owner.setStaleLockTime(0);
            return owner.tryLock(0);
        },
        QStringLiteral("PackageTempFolder"));
}

QString PackageTempFolder::path() {
    static const std::unique_ptr<OwnedFolder> owned = makeOwnedFolder();
    if (!owned->folder.isValid()) {
        throw std::runtime_error("cannot create the package temp folder: " +
                                 owned->folder.errorString().toStdString());
    }
    return owned->folder.path();
}

QString PackageTempFolder::uniquePath(const QString& prefix, const QString& suffix) {
    const QString folder = path();
    for (;;) {
        const QString middle =
            QString::number(QRandomGenerator::global()->generate64(), 36).rightJustified(13, u'0');
        const QString candidate = folder + u'/' + prefix + middle + suffix;
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) return candidate;
    }
}

}  // namespace velmora
