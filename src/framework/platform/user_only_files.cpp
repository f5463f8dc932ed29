#include "framework/platform/user_only_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "framework/core/errors.h"

Q_LOGGING_CATEGORY(lcUserOnlyFiles, "framework.files")

namespace framework {

namespace {

constexpr QFileDevice::Permissions kUserOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kUserOnlyFolder = kUserOnlyFile | QFileDevice::ExeOwner;
// The "User" flags repeat the owner's bits for the current user; they are not a mode of the file.
constexpr QFileDevice::Permissions kModeBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

void narrow(const QString& path, QFileDevice::Permissions mode) {
    QFile file(path);
    if ((file.permissions() & kModeBits) == mode || file.setPermissions(mode)) return;
    qCWarning(lcUserOnlyFiles).noquote()
        << "cannot make" << path << "user-only:" << file.errorString();
}

}  // namespace

void makeUserOnlyFolder(const QString& path) {
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path)) {
        throw IoError(QStringLiteral("Cannot create folder %1").arg(path));
    }
    narrow(path, kUserOnlyFolder);
}

void restrictFileToUser(const QString& path, bool withSqliteCompanions) {
    QFile file(path);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly, kUserOnlyFile)) {
            throw IoError(QStringLiteral("cannot create %1: %2").arg(path, file.errorString()));
        }
        file.close();
    } else {
        narrow(path, kUserOnlyFile);
    }
    if (!withSqliteCompanions) return;
    for (const QString& companion :
         {path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        if (QFileInfo::exists(companion)) narrow(companion, kUserOnlyFile);
    }
}

}  // namespace framework
