#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

struct FileWalkOptions {
    // Leaves out every file or folder below the directory whose name begins with ".".
    bool skipDotNames = false;
};

// The regular files below `directory` at any depth, in the order the file system lists them;
// links are neither listed nor followed. A missing directory gives none; one that cannot be
// read throws framework::IoError naming it.
QStringList filesBelow(const QString& directory, FileWalkOptions options = {});

}  // namespace velmora
