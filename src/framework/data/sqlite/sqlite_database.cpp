#include "framework/data/sqlite/sqlite_database.h"

#include <QDir>
#include <QStandardPaths>

#include "framework/core/errors.h"

namespace framework {

std::unique_ptr<SQLite::Database> openSqliteDatabase(const QString& path, bool uri, bool readOnly) {
    int flags = readOnly ? SQLite::OPEN_READONLY : (SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    if (uri) flags |= SQLite::OPEN_URI;
    return std::make_unique<SQLite::Database>(path.toStdString(), flags);
}

QString getDirectory() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (dir.isEmpty()) throw IoError(QStringLiteral("no cache directory on this platform"));
    if (!QDir().mkpath(dir)) {
        throw IoError(QStringLiteral("cannot create the cache directory %1").arg(dir));
    }
    return dir;
}

}  // namespace framework
