#include "hardware/sqlite/db/health_providers.h"

#include "framework/core/errors.h"

namespace hardware {

HealthTableFile::HealthTableFile(std::shared_ptr<HealthDatabase> database, const HealthTable& table,
                                 bool readOnly)
    : _database(std::move(database)), _table(table), _readOnly(readOnly) {}

SQLite::Database& HealthTableFile::Handle::get(const HealthTable& table) const {
    if (!db) {
        throw framework::StateError(
            QStringLiteral("%1 was used before it was opened").arg(QLatin1String(table.name)));
    }
    return *db;
}

QCoro::Task<> HealthTableFile::open(QString fileName) {
    return _database->call(
        [database = _database.get(), handle = _handle, &table = _table, readOnly = _readOnly,
         fileName] { handle->db = health_sql::open(*database, fileName, table, readOnly); });
}

}  // namespace hardware
