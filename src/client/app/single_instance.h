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
    struct Claim {
        // Held while the application runs; null when it must not start.
        std::unique_ptr<QLockFile> lock;
        // Why it must not start, for the user: another running instance holds the lock, or the
        // lock cannot be written (a full disk, a folder that is not writable). Empty with a lock.
        QString refusal;
    };

    static Claim claim(const QString& dataFolder);
    // What a second instance tells the user instead of starting.
    static QString alreadyRunningMessage();
    // Says the refusal on the console and, with a display, in a message box the user closes;
    // returns the process's exit code.
    static int reportRefusal(const QString& refusal);
};

}  // namespace client
