#include "velmora/core/tool/tools/file_tree_walk.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace velmora {

namespace {

bool canList(const QFileInfo& folder) { return folder.isReadable() && folder.isExecutable(); }

}  // namespace

FileTreeWalk walkFileTree(const QString& root) {
    FileTreeWalk walk;
    const QFileInfo rootInfo(root);
    walk.rootIsFolder = rootInfo.isDir();
    if (!walk.rootIsFolder) return walk;
    if (!canList(rootInfo)) {
        walk.unreadableFolders.append(root);
        return walk;
    }
    QDirIterator it(
        root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) continue;
        if (info.isDir()) {
            if (!canList(info)) walk.unreadableFolders.append(info.filePath());
        } else if (info.isFile()) {
            walk.files.append(info.filePath());
        }
    }
    return walk;
}

QString pathBelow(const QString& folder, const QString& path) {
    const QString native = QDir::fromNativeSeparators(path);
    QString prefix = QDir::fromNativeSeparators(folder);
    if (!prefix.endsWith(u'/')) prefix += u'/';
    return native.startsWith(prefix) ? native.mid(prefix.size()) : native;
}

}  // namespace velmora
