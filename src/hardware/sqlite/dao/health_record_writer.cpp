#include "hardware/sqlite/dao/health_record_writer.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QStringList>

#include "framework/core/clock.h"

namespace hardware {

namespace {

QString upsertStatement(const HealthTable& table) {
    QStringList columns{QStringLiteral("userId"), QStringLiteral("deviceId"),
                        QStringLiteral("recordTime"), QStringLiteral("createTime")};
    columns += table.dataColumns;
    QStringList marks;
    QStringList sets;
    QStringList changed;
    for (qsizetype i = 0; i < columns.size(); ++i) marks.append(QStringLiteral("?"));
    for (const QString& c : table.dataColumns) {
        sets.append(QStringLiteral("%1 = excluded.%1").arg(c));
        changed.append(QStringLiteral("%1 IS NOT excluded.%1").arg(c));
    }
    // Every SET expression reads the row as it was before the update.
    return QStringLiteral(
               "INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT(userId, deviceId, recordTime) DO "
               "UPDATE SET %4, reportStatus = CASE WHEN %5 THEN 0 ELSE reportStatus END")
        .arg(QLatin1String(table.name), columns.join(QStringLiteral(", ")),
             marks.join(QStringLiteral(", ")), sets.join(QStringLiteral(", ")),
             changed.join(QStringLiteral(" OR ")));
}

}  // namespace

HealthRecordWriter::HealthRecordWriter(std::shared_ptr<HealthDatabase> database, QString fileName)
    : _database(std::move(database)), _fileName(std::move(fileName)) {}

QCoro::Task<> HealthRecordWriter::writeRows(const HealthTable& table, qint64 userId,
                                            QList<Pending> rows) {
    const qint64 createTime = framework::Clock::nowMs();
    return _database->call([state = _state, database = _database.get(), fileName = _fileName,
                            &table, userId, createTime, rows = std::move(rows)] {
        store(*state, *database, fileName, table, userId, createTime, rows);
    });
}

void HealthRecordWriter::store(State& state, HealthDatabase& database, const QString& fileName,
                               const HealthTable& table, qint64 userId, qint64 createTime,
                               const QList<Pending>& rows) {
    if (rows.isEmpty()) return;
    if (!state.db) state.db = database.openFile(fileName);
    const QString name = QLatin1String(table.name);
    if (!state.createdTables.contains(name)) {
        state.db->exec(table.createStatement);
        state.createdTables.insert(name);
    }
    SQLite::Transaction transaction(*state.db);
    SQLite::Statement statement(*state.db, upsertStatement(table).toStdString());
    for (const Pending& row : rows) {
        statement.reset();
        statement.clearBindings();
        int index = 1;
        for (const SqlValue& v : {SqlValue(userId), SqlValue(row.deviceId),
                                  SqlValue(row.recordTime), SqlValue(createTime)}) {
            health_sql::bind(statement, index++, v);
        }
        for (const SqlValue& v : row.values) health_sql::bind(statement, index++, v);
        statement.exec();
    }
    transaction.commit();
}

}  // namespace hardware
