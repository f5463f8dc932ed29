#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The regular files below a folder, listed recursively, depth first in the order the file
// system gives them. Every link (to a file or a folder, dangling or not) is skipped, so a walk
// never leaves the folder and never loops; special files are skipped too.
struct FileTreeWalk {
    bool rootIsFolder = false;
    QStringList files;              // full paths
    QStringList unreadableFolders;  // folders (the root included) whose entries cannot be listed
};

// Blocks; any thread (the file tools run it on a worker).
FileTreeWalk walkFileTree(const QString& root);

// `path` without the leading `folder` and one separator after it when it lies below `folder`,
// otherwise `path` unchanged; native separators become "/". Any thread.
QString pathBelow(const QString& folder, const QString& path);

}  // namespace velmora
