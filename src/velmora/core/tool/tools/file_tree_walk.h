#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora {

// A regular file as the walk found it, with the figures of the walk's own status call.
struct FileTreeFile {
    QString path;          // full path
    QString relativePath;  // below the root, "/" separators
    qint64 size = 0;
    QDateTime modifiedAt;  // in UTC, to the millisecond
};

struct FileTreeWalkOptions {
    // Gets a folder's path below the root ("/" separators); a folder it answers true for is
    // never entered.
    std::function<bool(const QString& relativeFolder)> prune;
    // Gets each regular file in listing order instead of `files`; false ends the walk.
    std::function<bool(const FileTreeFile& file)> visit;
};

// The regular files below a folder, listed recursively, depth first in the order the file
// system gives them. Every link (to a file or a folder, dangling or not) is skipped, so a walk
// never leaves the folder and never loops; special files are skipped too.
struct FileTreeWalk {
    bool rootIsFolder = false;
    QStringList files;              // full paths; empty when the options visit the files
    QStringList unreadableFolders;  // folders (the root included) whose entries cannot be listed
    bool stopped = false;           // the visitor ended the walk
};

// Blocks; any thread (the file tools run it on a worker).
FileTreeWalk walkFileTree(const QString& root, const FileTreeWalkOptions& options = {});

// `path` without the leading `folder` and one separator after it when it lies below `folder`,
// otherwise `path` unchanged; native separators become "/". Any thread.
QString pathBelow(const QString& folder, const QString& path);

}  // namespace velmora
