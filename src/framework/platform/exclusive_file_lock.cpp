#include "framework/platform/exclusive_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <utility>

#include "framework/core/errors.h"

namespace framework {

namespace {

QString lockSystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

ExclusiveFileLock::ExclusiveFileLock(QString path, int fd) : _path(std::move(path)), _fd(fd) {}

ExclusiveFileLock::~ExclusiveFileLock() { release(); }

std::unique_ptr<ExclusiveFileLock> ExclusiveFileLock::tryAcquire(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    int fd = -1;
    do {
        fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throw IoError(QStringLiteral("Could not open %1: %2").arg(path, lockSystemError(errno)));
    }
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<ExclusiveFileLock>(new ExclusiveFileLock(path, fd));
}

void ExclusiveFileLock::appendAndSync(const QByteArray& bytes) {
    if (_fd < 0) throw IoError(QStringLiteral("%1 is not locked").arg(_path));
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(_fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            throw IoError(
                QStringLiteral("Could not write %1: %2").arg(_path, lockSystemError(errno)));
        }
        written += n;
    }
    if (::fsync(_fd) != 0) {
        throw IoError(QStringLiteral("Could not sync %1: %2").arg(_path, lockSystemError(errno)));
    }
}

void ExclusiveFileLock::release() {
    if (_fd < 0) return;
    const int fd = _fd;
    _fd = -1;
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

}  // namespace framework
