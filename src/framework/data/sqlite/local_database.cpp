#include "framework/data/sqlite/local_database.h"

#include "framework/core/errors.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "framework/platform/user_only_files.h"

namespace framework {

LocalDatabase::LocalDatabase(QString fileName, const char* createStatement, QString directory,
                             Holds holds)
    : _fileName(std::move(fileName)),
      _createStatement(createStatement),
      _directory(std::move(directory)),
      _holds(holds) {}

QString LocalDatabase::path() const {
    if (!_directory.isEmpty()) return _directory + QLatin1Char('/') + _fileName;
    if (_holds == Holds::userData) return dataDatabasePath(_fileName);
    return getDirectory() + QLatin1Char('/') + _fileName;
}

void LocalDatabase::open() {
    if (_db) return;
    QString target;
    try {
        target = path();
        restrictFileToUser(target, true);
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
