#include "hardware/sqlite/db/health_table.h"

#include <SQLiteCpp/Statement.h>

#include "framework/core/json/json.h"
#include "framework/data/sqlite/sqlite_statement.h"
#include "hardware/sqlite/db/health_database.h"

namespace hardware::health_sql {

namespace {

std::string sql(const QString& text) { return text.toStdString(); }

}  // namespace

std::unique_ptr<SQLite::Database> open(HealthDatabase& database, const QString& fileName,
                                       const HealthTable& table, bool readOnly) {
    {
        auto db = database.openFile(fileName);
        db->exec(table.createStatement);
        if (table.afterCreate && !readOnly) table.afterCreate(*db);
    }
    return database.openFile(fileName, readOnly);
}

void forEachRow(SQLite::Database& db, const HealthTable& table, qint64 deviceId, qint64 userId,
                qint64 reportStatus, const std::function<void(const framework::SqliteRow&)>& each) {
    SQLite::Statement statement(
        db, sql(QStringLiteral("SELECT * FROM %1 WHERE userId = ? AND deviceId = ?  AND "
                               "reportStatus = ?")
                    .arg(QLatin1String(table.name))));
    framework::sqlite_bind::bindAll(statement, userId, deviceId, reportStatus);
    const framework::SqliteRowReader reader(statement);
    while (statement.executeStep()) each(reader.read());
}

std::optional<framework::SqliteRow> queryLatest(SQLite::Database& db, const HealthTable& table,
                                                qint64 deviceId, qint64 userId,
                                                qint64 reportStatus) {
    const QString name = QLatin1String(table.name);
    const bool anyStatus = reportStatus == -1;
    SQLite::Statement statement(
        db, sql(anyStatus ? QStringLiteral("SELECT * FROM %1 WHERE userId = ? AND deviceId = ?  "
                                           "ORDER BY recordTime DESC LIMIT 1")
                                .arg(name)
                          : QStringLiteral("SELECT * FROM %1 WHERE userId = ? AND deviceId = ?  "
                                           "AND reportStatus = ? ORDER BY recordTime DESC LIMIT 1")
                                .arg(name)));
    if (anyStatus) {
        framework::sqlite_bind::bindAll(statement, userId, deviceId);
    } else {
        framework::sqlite_bind::bindAll(statement, userId, deviceId, reportStatus);
    }
    if (!statement.executeStep()) return std::nullopt;
    return framework::readSqliteRow(statement);
}

int updateReportStatusList(SQLite::Database& db, const HealthTable& table, const QList<qint64>& ids,
                           qint64 status) {
    if (ids.isEmpty()) return 0;
    framework::Json list = framework::Json::array();
    for (const qint64 id : ids) list.push_back(id);
    SQLite::Statement statement(
        db, sql(QStringLiteral("UPDATE %1 SET reportStatus = ? WHERE id IN (SELECT value FROM "
                               "json_each(?))")
                    .arg(QLatin1String(table.name))));
    framework::sqlite_bind::bindAll(statement, status, framework::json::dump(list));
    return statement.exec();
}

void bind(SQLite::Statement& statement, int index, const SqlValue& value) {
    switch (value.index()) {
        case 1:
            statement.bind(index, static_cast<int64_t>(std::get<qint64>(value)));
            break;
        case 2:
            statement.bind(index, std::get<double>(value));
            break;
        case 3:
            statement.bind(index, std::get<QString>(value).toStdString());
            break;
        default:
            statement.bind(index);
    }
}

}  // namespace hardware::health_sql
