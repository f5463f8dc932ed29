#pragma once

#include <SQLiteCpp/Database.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

#include "framework/data/sqlite/sqlite_row.h"

namespace hardware {

class HealthDatabase;

// One value bound to a statement parameter (monostate binds NULL).
using SqlValue = std::variant<std::monostate, qint64, double, QString>;

// One table of the health file: its name, create statement and the data columns between the
// shared ones, in create order. `afterCreate` runs on the writable open only.
struct HealthTable {
    const char* name;
    const char* createStatement;
    QStringList dataColumns;
    void (*afterCreate)(SQLite::Database&) = nullptr;
};

// The statements every health provider runs, on the health worker. Throw SQLite::Exception.
namespace health_sql {

// Opens the database's file read-write (HealthDatabase::openFile), creates the table, runs
// afterCreate when writable, closes, and reopens with `readOnly`.
std::unique_ptr<SQLite::Database> open(HealthDatabase& database, const QString& fileName,
                                       const HealthTable& table, bool readOnly);
// Calls `each` with every row of this user and device with the status, one at a time, in no given
// order; an exception of `each` ends the query.
void forEachRow(SQLite::Database& db, const HealthTable& table, qint64 deviceId, qint64 userId,
                qint64 reportStatus, const std::function<void(const framework::SqliteRow&)>& each);
// -1 for any status.
std::optional<framework::SqliteRow> queryLatest(SQLite::Database& db, const HealthTable& table,
                                                qint64 deviceId, qint64 userId,
                                                qint64 reportStatus);
// The ids travel as one bound JSON array; an empty list runs nothing. Returns the rows changed.
int updateReportStatusList(SQLite::Database& db, const HealthTable& table, const QList<qint64>& ids,
                           qint64 status);
void bind(SQLite::Statement& statement, int index, const SqlValue& value);

}  // namespace health_sql

}  // namespace hardware
