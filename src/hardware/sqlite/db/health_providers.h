#pragma once

#include <SQLiteCpp/Database.h>

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "hardware/sqlite/db/health_database.h"
#include "hardware/sqlite/db/health_rows.h"
#include "hardware/sqlite/db/health_table.h"
#include "hardware/sqlite/db/health_upload_piece.h"
#include "models/api/upload_records_text.h"

namespace hardware {

// One table of the health file behind its own handle, opened, used and closed on the health
// worker; operations resume on the caller's thread. open() creates the table (and, for the
// writable temperature provider, copies the older temperature table once), then reopens the
// file read-only for a `readOnly` provider. An operation before a successful open fails with
// framework::StateError; SQLite failures arrive as SQLite::Exception. The handle lives until the
// provider and its last running operation are gone.
class HealthTableFile {
public:
    HealthTableFile(std::shared_ptr<HealthDatabase> database, const HealthTable& table,
                    bool readOnly);

    QCoro::Task<> open(QString fileName);
    bool readOnly() const { return _readOnly; }
    const HealthTable& table() const { return _table; }
    HealthDatabase& database() const { return *_database; }

protected:
    struct Handle {
        std::unique_ptr<SQLite::Database> db;
        SQLite::Database& get(const HealthTable& table) const;
    };

    std::shared_ptr<HealthDatabase> _database;
    const HealthTable& _table;
    bool _readOnly;
    std::shared_ptr<Handle> _handle = std::make_shared<Handle>();
};

// The queries and the upload flag of one table read into `Row`.
template <class Row>
class HealthTableProvider : public HealthTableFile {
public:
    using RowType = Row;

    explicit HealthTableProvider(std::shared_ptr<HealthDatabase> database, bool readOnly = false)
        : HealthTableFile(std::move(database), Row::table(), readOnly) {}

    // The rows of this user and device with the status, in no given order.
    QCoro::Task<QList<Row>> queryAll(qint64 deviceId, qint64 userId, qint64 reportStatus) {
        return _database->call([handle = _handle, &table = _table, deviceId, userId, reportStatus] {
            QList<Row> rows;
            health_sql::forEachRow(
                handle->get(table), table, deviceId, userId, reportStatus,
                [&](const framework::SqliteRow& map) { rows.append(Row::fromMap(map)); });
            return rows;
        });
    }

    // The rows queryAll gives, in its order, cut into pieces of up to `pieceSize`: each body the
    // text DeviceApi::encodeRecords gives of its rows. The rows are read and encoded one at a
    // time on the worker, so only the bodies are held. No rows give no pieces.
    QCoro::Task<QList<HealthUploadPiece>> encodeAll(qint64 deviceId, qint64 userId,
                                                    qint64 reportStatus, qsizetype pieceSize) {
        return _database->call(
            [handle = _handle, &table = _table, deviceId, userId, reportStatus, pieceSize] {
                QList<HealthUploadPiece> pieces;
                models::UploadRecordsText text;
                QList<qint64> ids;
                const auto finish = [&] { pieces.append({text.take(), std::exchange(ids, {})}); };
                health_sql::forEachRow(handle->get(table), table, deviceId, userId, reportStatus,
                                       [&](const framework::SqliteRow& map) {
                                           const Row row = Row::fromMap(map);
                                           text.append(row);
                                           ids.append(row.id.value_or(-1));
                                           if (text.count() == pieceSize) finish();
                                       });
                if (text.count() > 0) finish();
                return pieces;
            });
    }

    // The newest row by recordTime with the status (-1: any status).
    QCoro::Task<std::optional<Row>> queryLatest(qint64 deviceId, qint64 userId,
                                                qint64 reportStatus = 1) {
        return _database->call([handle = _handle, &table = _table, deviceId, userId,
                                reportStatus]() -> std::optional<Row> {
            const auto map =
                health_sql::queryLatest(handle->get(table), table, deviceId, userId, reportStatus);
            if (!map) return std::nullopt;
            return Row::fromMap(*map);
        });
    }

    // Sets the status of the rows with these ids; an empty list runs nothing.
    QCoro::Task<> updateReportStatusList(QList<qint64> ids, qint64 status) {
        return _database->call([handle = _handle, &table = _table, ids, status] {
            if (ids.isEmpty()) return;
            health_sql::updateReportStatusList(handle->get(table), table, ids, status);
        });
    }
};

class DwdBloodOxygenProvider : public HealthTableProvider<DwdBloodOxygen> {
public:
    using HealthTableProvider::HealthTableProvider;
};

class DwdStaticHRProvider : public HealthTableProvider<DwdStaticHRData> {
public:
    using HealthTableProvider::HealthTableProvider;
};

class DwdHrvDataProvider : public HealthTableProvider<DwdHrvData> {
public:
    using HealthTableProvider::HealthTableProvider;
};

class DwdTemperatureDataProvider : public HealthTableProvider<DwdTemperatureData> {
public:
    using HealthTableProvider::HealthTableProvider;
};

class DwdDetailStepProvider : public HealthTableProvider<DwdDetailStepData> {
public:
    using HealthTableProvider::HealthTableProvider;
};

class DwdSleepDataProvider : public HealthTableProvider<DwdSleepData> {
public:
    using HealthTableProvider::HealthTableProvider;
};

class DwdTotalStepProvider : public HealthTableProvider<DwdTotalStepData> {
public:
    using HealthTableProvider::HealthTableProvider;
};

class DwdDynamicHRProvider : public HealthTableProvider<DwdDynamicHRData> {
public:
    using HealthTableProvider::HealthTableProvider;
};

// Creates its table at open; nothing reads or writes it.
class DwdBloodPressureProvider : public HealthTableFile {
public:
    explicit DwdBloodPressureProvider(std::shared_ptr<HealthDatabase> database,
                                      bool readOnly = false)
        : HealthTableFile(std::move(database), bloodPressureTable(), readOnly) {}
};

}  // namespace hardware
