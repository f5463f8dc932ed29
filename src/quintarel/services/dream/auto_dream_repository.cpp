#include "quintarel/services/dream/auto_dream_repository.h"

#include <SQLiteCpp/Statement.h>

#include <QLoggingCategory>
#include <exception>

#include "framework/core/clock.h"
#include "framework/data/sqlite/sqlite_row.h"
#include "quintarel/data/sqlite_row_json.h"
#include "quintarel/models/auto_dream_time.h"
#include "quintarel/quintarel_logging.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {

using framework::Json;
using models::MurnActivity;

namespace {

QString dreamDbError(const char* what, const std::exception& e) {
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromUtf8(e.what());
}

std::optional<qint64> dreamOptMs(const std::optional<QDateTime>& time) {
    if (!time) return std::nullopt;
    return time->toMSecsSinceEpoch();
}

std::optional<QString> dreamOptColumn(const Json& row, const char* name) {
    const Json& value = row.at(name);
    if (value.is_null()) return std::nullopt;
    return value.get<QString>();
}

std::optional<qint64> dreamOptIntColumn(const Json& row, const char* name) {
    const Json& value = row.at(name);
    if (value.is_null()) return std::nullopt;
    return value.get<qint64>();
}

}  // namespace

AutoDreamRepository::AutoDreamRepository(std::shared_ptr<velmora::AccountDatabase> db)
    : db_(std::move(db)) {}

QCoro::Task<> AutoDreamRepository::insertRun(AutoDreamRunRecord record) {
    try {
        const Json row = record.toDbMap();
        db_->execute(
            "INSERT OR REPLACE INTO murn_dream_runs (id, scope, murn_id, status, scheduled_for, "
            "started_at, completed_at, last_success_input_at, input_watermark, summary, "
            "result_json, error, sync_status, synced_at, sync_attempts, sync_error, created_at, "
            "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            row.at("id").get<QString>(), row.at("scope").get<QString>(),
            dreamOptColumn(row, "murn_id"), row.at("status").get<QString>(),
            row.at("scheduled_for").get<qint64>(), row.at("started_at").get<qint64>(),
            dreamOptIntColumn(row, "completed_at"), dreamOptIntColumn(row, "last_success_input_at"),
            dreamOptIntColumn(row, "input_watermark"), dreamOptColumn(row, "summary"),
            row.at("result_json").get<QString>(), dreamOptColumn(row, "error"),
            row.at("sync_status").get<QString>(), dreamOptIntColumn(row, "synced_at"),
            row.at("sync_attempts").get<qint64>(), dreamOptColumn(row, "sync_error"),
            row.at("created_at").get<qint64>(), row.at("updated_at").get<qint64>());
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote()
            << dreamDbError("AutoDreamRepository.insertRun failed", e);
        throw;
    }
    co_return;
}

QCoro::Task<> AutoDreamRepository::updateRun(QString runId, AutoDreamStatus status,
                                             AutoDreamSyncStatus syncStatus, RunUpdate update) {
    try {
        std::optional<QString> result;
        if (update.resultJson) result = framework::json::dump(*update.resultJson);
        // An absent value binds NULL, which keeps the stored one; the error is set as given.
        db_->execute(
            "UPDATE murn_dream_runs SET status = ?, sync_status = ?, "
            "completed_at = COALESCE(?, completed_at), "
            "input_watermark = COALESCE(?, input_watermark), summary = COALESCE(?, summary), "
            "result_json = COALESCE(?, result_json), error = ?, sync_error = NULL, "
            "updated_at = ? WHERE id = ?",
            autoDreamStatusName(status), autoDreamSyncStatusName(syncStatus),
            dreamOptMs(update.completedAt), dreamOptMs(update.inputWatermark), update.summary,
            result, update.error, framework::Clock::nowMs(), runId);
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote()
            << dreamDbError("AutoDreamRepository.updateRun failed", e);
        throw;
    }
    co_return;
}

QCoro::Task<> AutoDreamRepository::insertEvent(AutoDreamEventRecord record) {
    try {
        const Json row = record.toDbMap();
        // The progress is a real, which the shared binders do not take.
        SQLite::Statement statement(
            db_->db(),
            "INSERT INTO murn_dream_events (id, run_id, status, message, progress, payload, "
            "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        statement.bind(1, row.at("id").get<std::string>());
        statement.bind(2, row.at("run_id").get<std::string>());
        statement.bind(3, row.at("status").get<std::string>());
        statement.bind(4, row.at("message").get<std::string>());
        statement.bind(5, row.at("progress").get<double>());
        if (row.at("payload").is_null()) {
            statement.bind(6);
        } else {
            statement.bind(6, row.at("payload").get<std::string>());
        }
        statement.bind(7, static_cast<int64_t>(row.at("created_at").get<qint64>()));
        statement.exec();
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote()
            << dreamDbError("AutoDreamRepository.insertEvent failed", e);
    }
    co_return;
}

QCoro::Task<std::optional<QDateTime>> AutoDreamRepository::lastCompletedAt(
    QString scope, std::optional<QString> murnId) {
    try {
        const QList<framework::SqliteRow> rows =
            murnId ? db_->query(
                         "SELECT MAX(completed_at) AS ts FROM murn_dream_runs "
                         "WHERE scope = ? AND status = 'completed' AND murn_id = ?",
                         scope, *murnId)
                   : db_->query(
                         "SELECT MAX(completed_at) AS ts FROM murn_dream_runs "
                         "WHERE scope = ? AND status = 'completed'",
                         scope);
        if (rows.isEmpty()) co_return std::nullopt;
        co_return dreamTimeFromMs(rowToJson(rows.first()).value("ts", Json()));
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<bool> AutoDreamRepository::hasCompletedMurnDream(QString dirName) {
    QCoro::Task<std::optional<QDateTime>> last =
        lastCompletedAt(QStringLiteral("murn"), std::move(dirName));
    co_return (co_await std::move(last)).has_value();
}

QCoro::Task<QList<MurnActivity>> AutoDreamRepository::getActivitiesSince(qint64 murnId,
                                                                         QDateTime since) {
    try {
        const QList<framework::SqliteRow> rows = db_->query(
            "SELECT * FROM murn_activities WHERE murn_id = ? AND created_at > ? "
            "ORDER BY created_at ASC LIMIT ?",
            QString::number(murnId), since.toMSecsSinceEpoch(), kActivityLimit);
        QList<MurnActivity> activities;
        activities.reserve(rows.size());
        for (const framework::SqliteRow& row : rows)
            activities.append(MurnActivity::fromDbRow(rowToJson(row)));
        co_return activities;
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote()
            << dreamDbError("AutoDreamRepository.getActivitiesSince failed", e);
        co_return QList<MurnActivity>{};
    }
}

QCoro::Task<QList<AutoDreamRunRecord>> AutoDreamRepository::listPendingSyncRuns(int limit,
                                                                                QString scope) {
    try {
        const QList<framework::SqliteRow> rows = db_->query(
            "SELECT * FROM murn_dream_runs WHERE scope = ? AND status = 'completed' AND "
            "sync_status = 'pending' ORDER BY updated_at ASC LIMIT ?",
            scope, limit);
        QList<AutoDreamRunRecord> records;
        records.reserve(rows.size());
        for (const framework::SqliteRow& row : rows)
            records.append(AutoDreamRunRecord::fromDbMap(rowToJson(row)));
        co_return records;
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote()
            << dreamDbError("AutoDreamRepository.listPendingSyncRuns failed", e);
        co_return QList<AutoDreamRunRecord>{};
    }
}

QCoro::Task<> AutoDreamRepository::markRunSyncing(QString runId) {
    return updateSyncState(std::move(runId), AutoDreamSyncStatus::syncing, std::nullopt, 1,
                           std::nullopt);
}

QCoro::Task<> AutoDreamRepository::markRunSynced(QString runId) {
    return updateSyncState(std::move(runId), AutoDreamSyncStatus::synced, framework::Clock::now(),
                           0, std::nullopt);
}

QCoro::Task<> AutoDreamRepository::markRunSyncFailed(QString runId, QString error) {
    return updateSyncState(std::move(runId), AutoDreamSyncStatus::pending, std::nullopt, 1,
                           std::move(error));
}

QCoro::Task<int> AutoDreamRepository::resetSyncingRuns() {
    try {
        co_return db_->execute(
            "UPDATE murn_dream_runs SET sync_status = 'pending' WHERE sync_status = 'syncing'");
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote()
            << dreamDbError("AutoDreamRepository.resetSyncingRuns failed", e);
        throw;
    }
}

QCoro::Task<> AutoDreamRepository::updateSyncState(QString runId, AutoDreamSyncStatus status,
                                                   std::optional<QDateTime> syncedAt,
                                                   int attemptIncrement,
                                                   std::optional<QString> error) {
    try {
        db_->execute(
            "UPDATE murn_dream_runs SET sync_status = ?, synced_at = COALESCE(?, synced_at), "
            "sync_attempts = COALESCE(sync_attempts, 0) + ?, sync_error = ?, updated_at = ? "
            "WHERE id = ?",
            autoDreamSyncStatusName(status), dreamOptMs(syncedAt), attemptIncrement, error,
            framework::Clock::nowMs(), runId);
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote()
            << dreamDbError("AutoDreamRepository._updateSyncState failed", e);
        throw;
    }
    co_return;
}

}  // namespace quintarel
