#include "framework/data/sqlite/local_database.h"

#include <QFile>

#include "framework/core/errors.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "framework/data/sqlite/sqlite_logging.h"

namespace framework {

namespace {

constexpr QFileDevice::Permissions kUserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// The "User" flags repeat the owner's bits for the current user; they are not a mode of the file.
constexpr QFileDevice::Permissions kFileMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Creates a missing file empty and user-only before SQLite opens it, so it is never readable by
// others, and narrows the permissions of a file left by an earlier version.
void restrictToUser(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly, kUserOnly)) {
            throw IoError(QStringLiteral("cannot create %1: %2").arg(path, file.errorString()));
        }
        file.close();
    } else if ((file.permissions() & kFileMode) != kUserOnly && !file.setPermissions(kUserOnly)) {
        qCWarning(lcSqlite).noquote()
            << "cannot make" << path << "user-only:" << file.errorString();
    }
}

}  // namespace

LocalDatabase::LocalDatabase(QString fileName, const char* createStatement, QString directory)
    : _fileName(std::move(fileName)),
      _createStatement(createStatement),
      _directory(std::move(directory)) {}

QString LocalDatabase::path() const {
    return (_directory.isEmpty() ? getDirectory() : _directory) + QLatin1Char('/') + _fileName;
}

void LocalDatabase::open() {
    if (_db) return;
    QString target;
    try {
        target = path();
        restrictToUser(target);
        auto db = openSqliteDatabase(target, true);
        db->exec(_createStatement);
        _db = std::move(db);
    } catch (const std::exception& e) {
        throw IoError(QStringLiteral("cannot open %1%2: %3")
                          .arg(_fileName,
                               target.isEmpty() ? QString() : QStringLiteral(" at ") + target,
                               QString::fromUtf8(e.what())));
    }
}

SQLite::Database& LocalDatabase::db() {
    open();
    return *_db;
}

}  // namespace framework
