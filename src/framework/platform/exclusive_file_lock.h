#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace framework {

// An exclusive, non-waiting lock between processes on one file, held by an open handle: it ends
// when the handle is closed or the process ends, so a file left by a crashed process never
// blocks. The file is opened for appending (created 0600) and is never truncated or removed.
// Unlike QLockFile nothing deletes the file or judges staleness; unlike fcntl locks closing
// another handle of the same file does not drop it.
class ExclusiveFileLock {
public:
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;
    ~ExclusiveFileLock();

    // The lock on `path`, or nullptr when another handle holds it (the handle opened for the
    // attempt is closed again). Throws IoError when the file cannot be opened.
    static std::unique_ptr<ExclusiveFileLock> tryAcquire(const QString& path);

    // Appends `bytes` and syncs them to disk. Throws IoError.
    void appendAndSync(const QByteArray& bytes);
    // Unlocks and closes the handle; later calls do nothing.
    void release();
    bool isHeld() const { return _fd >= 0; }

private:
    ExclusiveFileLock(QString path, int fd);

    QString _path;
    int _fd = -1;
};

}  // namespace framework
