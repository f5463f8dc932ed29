#pragma once

#include <SQLiteCpp/Database.h>

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

#include "hardware/sqlite/db/health_database.h"
#include "hardware/sqlite/db/health_table.h"

namespace hardware {

// Stores decoded health records in the health file, on the health worker, one row per (userId,
// deviceId, recordTime). A new record gets createTime (epoch ms from framework::Clock, read on
// the calling thread) and reportStatus 0. A record that arrives again for an existing key
// overwrites the data columns; its reportStatus goes back to 0 only when a value differs, so an
// unchanged re-sync is not uploaded again while a corrected value is. createTime keeps the
// first write. The file and the table are created on the first write; one transaction per
// call. SQLite failures arrive as SQLite::Exception on the caller's thread.
class HealthRecordWriter {
public:
    explicit HealthRecordWriter(std::shared_ptr<HealthDatabase> database,
                                QString fileName = QLatin1String(HealthDatabase::kFileName));

    // Row is one of the row classes of health_rows.h.
    template <class Row>
    QCoro::Task<> write(qint64 userId, QList<typename Row::UploadRecord> records);

private:
    struct State {
        std::unique_ptr<SQLite::Database> db;
        QSet<QString> createdTables;
    };
    struct Pending {
        qint64 deviceId;
        qint64 recordTime;
        QList<SqlValue> values;
    };
    static void store(State& state, HealthDatabase& database, const QString& fileName,
                      const HealthTable& table, qint64 userId, qint64 createTime,
                      const QList<Pending>& rows);
    QCoro::Task<> writeRows(const HealthTable& table, qint64 userId, QList<Pending> rows);

    std::shared_ptr<HealthDatabase> _database;
    QString _fileName;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

template <class Row>
QCoro::Task<> HealthRecordWriter::write(qint64 userId, QList<typename Row::UploadRecord> records) {
    QList<Pending> rows;
    rows.reserve(records.size());
    for (const auto& r : records) rows.append({r.deviceId, r.recordTime, Row::dataValues(r)});
    return writeRows(Row::table(), userId, std::move(rows));
}

}  // namespace hardware
