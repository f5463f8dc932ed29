#pragma once

#include <QString>

namespace velmora {

// The folder for downloaded and extracted packages: made once per process below the system temp
// directory under an unpredictable name, readable only by the user, locked by the process while it
// runs and removed at exit. Names in it keep a caller's prefix with a random middle, so nothing
// can be placed there in advance. Any thread.
class PackageTempFolder {
public:
    // Removes the package folders of processes that ended without removing theirs (killed ones):
    // those whose lock no running process holds. path() runs it once, before it makes its own.
    static void removeAbandoned();
    // The folder; throws std::runtime_error when it cannot be made.
    static QString path();
    // A path in the folder that did not exist a moment ago: prefix + random + suffix. The caller
    // creates it exclusively (QIODevice::NewOnly, QDir::mkdir).
    static QString uniquePath(const QString& prefix, const QString& suffix = {});
};

}  // namespace velmora
