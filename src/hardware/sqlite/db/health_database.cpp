#include "hardware/sqlite/db/health_database.h"

#include "framework/core/errors.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "framework/platform/user_only_files.h"

namespace hardware {

HealthDatabase::HealthDatabase(QString directory) : _directory(std::move(directory)) {}

HealthDatabase::~HealthDatabase() {
    _closed = true;
    _worker.stop();
    // Taken first: a resumed caller may call again, which the stopped worker ignores.
    const auto pending = std::exchange(*_pending, {});
    for (const auto& fail : pending) fail();
}

std::exception_ptr HealthDatabase::closedError() {
    return std::make_exception_ptr(
        framework::StateError(QStringLiteral("the health database was closed")));
}

QString HealthDatabase::pathOf(const QString& fileName) const {
    if (_directory.isEmpty()) return framework::dataDatabasePath(fileName);
    return _directory + u'/' + fileName;
}

std::unique_ptr<SQLite::Database> HealthDatabase::openFile(const QString& fileName, bool readOnly) {
    const QString path = pathOf(fileName);
    if (!_checkedPaths.contains(path)) {
        framework::openOwnSqliteDatabase(path, QStringLiteral("健康数据（穿戴设备记录）"));
        _checkedPaths.insert(path);
    }
    framework::restrictFileToUser(path, true);
    return framework::openSqliteDatabase(path, true, readOnly);
}

}  // namespace hardware
