#include "framework/platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "framework/core/errors.h"

namespace framework {

void writeFileAtomically(const QString& path, const QByteArray& data) {
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath())) {
        throw IoError(QStringLiteral("Cannot create folder %1").arg(target.absolutePath()));
    }
    const QString tmpPath = path + QStringLiteral(".tmp");
    QFile tmp(tmpPath);
    if (!tmp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw IoError(QStringLiteral("Cannot write %1: %2").arg(tmpPath, tmp.errorString()));
    }
    const bool written = tmp.write(data) == data.size() && tmp.flush();
    const QString writeError = tmp.errorString();
    tmp.close();
    if (!written) {
        QFile::remove(tmpPath);
        throw IoError(QStringLiteral("Cannot write %1: %2").arg(tmpPath, writeError));
    }
    // std::rename replaces the target in one step on POSIX; QFile::rename refuses to.
    if (std::rename(QFile::encodeName(tmpPath).constData(), QFile::encodeName(path).constData()) !=
        0) {
        QFile::remove(tmpPath);
        throw IoError(QStringLiteral("Cannot move %1 over %2").arg(tmpPath, path));
    }
}

}  // namespace framework
