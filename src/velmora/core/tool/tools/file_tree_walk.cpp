#include "velmora/core/tool/tools/file_tree_walk.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace velmora {

namespace {

bool canList(const QFileInfo& folder) { return folder.isReadable() && folder.isExecutable(); }

// Depth first in listing order: a folder's entries come right after the folder is met, as a
// recursive QDirIterator gives them. False when the visitor ended the walk.
bool walkFolder(const QString& folder, const QString& relativeFolder,
                const FileTreeWalkOptions& options, FileTreeWalk& walk) {
    QDirIterator it(
        folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) continue;
        const QString relative =
            relativeFolder.isEmpty() ? info.fileName() : relativeFolder + u'/' + info.fileName();
        if (info.isDir()) {
            if (options.prune && options.prune(relative)) continue;
            if (!canList(info)) {
                walk.unreadableFolders.append(info.filePath());
                continue;
            }
            if (!walkFolder(info.filePath(), relative, options, walk)) return false;
        } else if (info.isFile()) {
            if (!options.visit) {
                walk.files.append(info.filePath());
            } else if (!options.visit(
                           {info.filePath(), relative, info.size(), info.lastModified()})) {
                walk.stopped = true;
                return false;
            }
        }
    }
    return true;
}

}  // namespace

FileTreeWalk walkFileTree(const QString& root, const FileTreeWalkOptions& options) {
    FileTreeWalk walk;
    const QFileInfo rootInfo(root);
    walk.rootIsFolder = rootInfo.isDir();
    if (!walk.rootIsFolder) return walk;
    if (!canList(rootInfo)) {
        walk.unreadableFolders.append(root);
        return walk;
    }
    walkFolder(root, QString(), options, walk);
    return walk;
}

QString pathBelow(const QString& folder, const QString& path) {
    const QString native = QDir::fromNativeSeparators(path);
    QString prefix = QDir::fromNativeSeparators(folder);
    if (!prefix.endsWith(u'/')) prefix += u'/';
    return native.startsWith(prefix) ? native.mid(prefix.size()) : native;
}

}  // namespace velmora
