#include "velmora/core/tool/tools/file_tree_walk.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <string_view>

namespace velmora {

namespace {

bool canList(const QFileInfo& folder) { return folder.isReadable() && folder.isExecutable(); }

bool canListPath(const QByteArray& folder) {
    return ::access(folder.constData(), R_OK | X_OK) == 0;
}

// Depth first in listing order: a folder's entries come right after the folder is met, as a
// recursive QDirIterator gives them. One lstat per entry tells links, folders and files apart and
// gives a file's size and time. False when the visitor ended the walk.
bool walkFolder(const QByteArray& folder, const QString& relativeFolder,
                const FileTreeWalkOptions& options, FileTreeWalk& walk) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.constData()), &::closedir);
    if (!dir) {
        walk.unreadableFolders.append(QFile::decodeName(folder));
        return true;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        const QByteArray path = folder + '/' + QByteArray(name.data(), qsizetype(name.size()));
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
        const QString fileName = QFile::decodeName(QByteArray(name.data(), qsizetype(name.size())));
        const QString relative =
            relativeFolder.isEmpty() ? fileName : relativeFolder + u'/' + fileName;
        if (S_ISDIR(st.st_mode)) {
            if (options.prune && options.prune(relative)) continue;
            if (!canListPath(path)) {
                walk.unreadableFolders.append(QFile::decodeName(path));
                continue;
            }
            if (!walkFolder(path, relative, options, walk)) return false;
        } else if (S_ISREG(st.st_mode)) {
            if (!options.visit) {
                walk.files.append(QFile::decodeName(path));
                continue;
            }
            const qint64 ms = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
            if (!options.visit({QFile::decodeName(path), relative, qint64(st.st_size),
                                QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)})) {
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
    // The paths read as a recursive QDirIterator over `root` gives them.
    walkFolder(QFile::encodeName(QDir(root).path()), QString(), options, walk);
    return walk;
}

QString pathBelow(const QString& folder, const QString& path) {
    const QString native = QDir::fromNativeSeparators(path);
    QString prefix = QDir::fromNativeSeparators(folder);
    if (!prefix.endsWith(u'/')) prefix += u'/';
    return native.startsWith(prefix) ? native.mid(prefix.size()) : native;
}

}  // namespace velmora
