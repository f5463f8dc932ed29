#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace client {

// One running application per data folder: the first instance holds a lock file there for as
// long as it runs, so two instances never write the same files. A lock left by a process that
// no longer runs is taken over. UI thread only.
class SingleInstance {
public:
    // The held lock, or null when another running instance holds it.
    static std::unique_ptr<QLockFile> claim(const QString& dataFolder);
    // What a second instance tells the user instead of starting.
    static QString alreadyRunningMessage();
    // Says so on the console and, with a display, in a message box the user closes; returns the
    // process's exit code.
    static int reportAlreadyRunning();
};

}  // namespace client
