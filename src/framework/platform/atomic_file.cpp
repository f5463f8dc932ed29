#include "framework/platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "framework/core/errors.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace framework {

namespace {

// Makes the rename itself durable: the new directory entry reaches the disk too.
void syncFolder(const QString& folder) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    Q_UNUSED(folder);
#endif
}

}  // namespace

void writeFileAtomically(const QString& path, const QByteArray& data, FileAccess access) {
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath())) {
        throw IoError(QStringLiteral("Cannot create folder %1").arg(target.absolutePath()));
    }
    // Earlier versions wrote through this fixed name; one left by a crash is stale.
    const QString staleTemporary = path + QStringLiteral(".tmp");
    if (QFileInfo(staleTemporary).isFile()) QFile::remove(staleTemporary);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw IoError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
    // Set on the open temporary file, so the name never shows a wider mode.
    if (access == FileAccess::UserOnly &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString error = file.errorString();
        file.cancelWriting();
        throw IoError(QStringLiteral("Cannot restrict %1 to its owner: %2").arg(path, error));
    }
    if (file.write(data) != data.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        throw IoError(QStringLiteral("Cannot write %1: %2").arg(path, error));
    }
    // commit() does not notice a failure of writing out the buffered tail, so it is flushed
    // and checked first.
    if (!file.flush()) {
        const QString error = file.errorString();
        file.cancelWriting();
        throw IoError(QStringLiteral("Cannot write %1: %2").arg(path, error));
    }
    // commit() syncs the temporary file before renaming it over the target.
    if (!file.commit()) {
        throw IoError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
    syncFolder(target.absolutePath());
}

}  // namespace framework
