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

// Opens the save file of `path` (creating its folder, removing a stale fixed-name temporary)
// with the mode `access` asks for.
void openSaveFile(QSaveFile& file, FileAccess access) {
    const QString path = file.fileName();
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath())) {
        throw IoError(QStringLiteral("Cannot create folder %1").arg(target.absolutePath()));
    }
    // Earlier versions wrote through this fixed name; one left by a crash is stale.
    const QString staleTemporary = path + QStringLiteral(".tmp");
    if (QFileInfo(staleTemporary).isFile()) QFile::remove(staleTemporary);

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
}

void writeChunk(QSaveFile& file, const char* data, qint64 size) {
    if (file.write(data, size) != size) {
        const QString error = file.errorString();
        file.cancelWriting();
        throw IoError(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), error));
    }
}

void commitSaveFile(QSaveFile& file) {
    // commit() does not notice a failure of writing out the buffered tail, so it is flushed
    // and checked first.
    if (!file.flush()) {
        const QString error = file.errorString();
        file.cancelWriting();
        throw IoError(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), error));
    }
    // commit() syncs the temporary file before renaming it over the target.
    if (!file.commit()) {
        throw IoError(
            QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
    }
    syncFolder(QFileInfo(file.fileName()).absolutePath());
}

}  // namespace

void writeFileAtomically(const QString& path, const QByteArray& data, FileAccess access) {
    QSaveFile file(path);
    openSaveFile(file, access);
    writeChunk(file, data.constData(), data.size());
    commitSaveFile(file);
}

qint64 copyFileAtomically(const QString& source, const QString& target, FileAccess access) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
    }
    QSaveFile file(target);
    openSaveFile(file, access);
    constexpr qint64 kChunk = 1 << 20;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 n = in.read(buffer.data(), kChunk);
        if (n < 0) {
            file.cancelWriting();
            throw IoError(QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
        }
        if (n == 0) break;
        writeChunk(file, buffer.constData(), n);
        copied += n;
    }
    commitSaveFile(file);
    return copied;
}

}  // namespace framework
