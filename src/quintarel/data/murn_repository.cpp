#include "quintarel/data/murn_repository.h"

#include <SQLiteCpp/Transaction.h>

#include <QDateTime>
#include <QLoggingCategory>
#include <QStringList>
#include <QTime>
#include <QUuid>
#include <exception>
#include <optional>

#include "framework/core/errors.h"
#include "framework/data/sqlite/sqlite_row.h"
#include "framework/data/sqlite/sqlite_write_failure.h"
#include "quintarel/data/sqlite_row_json.h"
#include "quintarel/quintarel_logging.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {

namespace {

using framework::Json;
using models::MurnActivity;

constexpr const char* kMemoryTopic = "MEMORY";

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

qint64 localMidnightMs(QDate date) { return QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch(); }

std::optional<QString> optionalText(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return value.get<QString>();
}

QList<MurnActivity> toActivities(const QList<framework::SqliteRow>& rows) {
    QList<MurnActivity> activities;
    activities.reserve(rows.size());
    for (const framework::SqliteRow& row : rows) {
        activities.append(MurnActivity::fromDbRow(rowToJson(row)));
    }
    return activities;
}

qint64 countOf(const QList<framework::SqliteRow>& rows) {
    return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("cnt")).toLongLong();
}

std::optional<QDateTime> timeOf(const QList<framework::SqliteRow>& rows) {
    if (rows.isEmpty()) return std::nullopt;
    const QVariant value = rows.first().value(QStringLiteral("last"));
    if (value.isNull()) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong());
}

}  // namespace

MurnRepository::MurnRepository(std::shared_ptr<velmora::AccountDatabase> db) : db_(std::move(db)) {}

QCoro::Task<bool> MurnRepository::insertActivity(qint64 murnId, MurnActivity activity) {
    try {
        const Json row = activity.toDbMap(QString::number(murnId));
        const QString id = QString::number(row.at("id").get<qint64>());
        if (!db_->query("SELECT 1 FROM murn_activities WHERE id = ? LIMIT 1", id).isEmpty()) {
            co_return false;
        }
        db_->execute(
            "INSERT INTO murn_activities (id, murn_id, type, content, related_entity_id, "
            "trigger_memory_update, created_at, metadata) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT(id) DO NOTHING",
            id, row.at("murn_id").get<QString>(), row.at("type").get<QString>(),
            row.at("content").get<QString>(), optionalText(row.at("related_entity_id")),
            row.at("trigger_memory_update").get<qint64>(), row.at("created_at").get<qint64>(),
            optionalText(row.at("metadata")));
        co_return true;
    } catch (const std::exception& e) {
        const QString error = errorText(e);
        if (error.contains(u"UNIQUE constraint failed: murn_activities.id") ||
            error.contains(u"constraint failed (code 1555)")) {
            co_return false;
        }
        qCCritical(lcQuintarel).noquote() << "insertActivity failed: " + error;
        const std::exception_ptr failure = std::current_exception();
        if (!framework::isSqliteStorageFailure(failure)) throw;
        throw framework::IoError(framework::sqliteWriteFailureText(failure, db_->path()));
    }
}

QCoro::Task<QList<MurnActivity>> MurnRepository::getRecentActivities(qint64 murnId, int limit) {
    try {
        co_return toActivities(db_->query(
            "SELECT * FROM murn_activities WHERE murn_id = ? ORDER BY created_at DESC LIMIT ?",
            QString::number(murnId), limit));
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote() << "getRecentActivities failed: " + errorText(e);
        co_return QList<MurnActivity>{};
    }
}

QCoro::Task<QList<MurnActivity>> MurnRepository::getActivitiesForDate(qint64 murnId, QDate date) {
    try {
        co_return toActivities(db_->query(
            "SELECT * FROM murn_activities WHERE murn_id = ? AND created_at >= ? AND "
            "created_at < ? ORDER BY created_at ASC",
            QString::number(murnId), localMidnightMs(date), localMidnightMs(date.addDays(1))));
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote() << "getActivitiesForDate failed: " + errorText(e);
        co_return QList<MurnActivity>{};
    }
}

QCoro::Task<qint64> MurnRepository::getTotalActivityCount(qint64 murnId) {
    try {
        co_return countOf(
            db_->query("SELECT COUNT(*) as cnt FROM murn_activities WHERE murn_id = ?",
                       QString::number(murnId)));
    } catch (const std::exception&) {
        co_return 0;
    }
}

QCoro::Task<bool> MurnRepository::hasActivity(qint64 murnId, qint64 activityId) {
    try {
        co_return countOf(
            db_->query("SELECT COUNT(*) as cnt FROM murn_activities WHERE murn_id = ? AND id = ?",
                       QString::number(murnId), activityId)) > 0;
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<qint64> MurnRepository::getTodayActivityCount(qint64 murnId) {
    try {
        co_return countOf(db_->query(
            "SELECT COUNT(*) as cnt FROM murn_activities WHERE murn_id = ? AND created_at >= ?",
            QString::number(murnId), localMidnightMs(QDate::currentDate())));
    } catch (const std::exception&) {
        co_return 0;
    }
}

QCoro::Task<models::MurnWorkspaceSummary> MurnRepository::getWorkspaceSummary(qint64 murnId) {
    QCoro::Task<qint64> todayTask = getTodayActivityCount(murnId);
    const qint64 today = co_await todayTask;
    QCoro::Task<qint64> totalTask = getTotalActivityCount(murnId);
    const qint64 total = co_await totalTask;
    models::MurnWorkspaceSummary summary =
        models::MurnWorkspaceSummary::empty(QString::number(murnId));
    summary.todayActivityCount = today;
    summary.totalActivityCount = total;
    // The summary's times are absent when their query fails; the page shows "never".
    try {
        summary.lastSessionAt = timeOf(
            db_->query("SELECT MAX(created_at) as last FROM murn_activities WHERE murn_id = ?",
                       QString::number(murnId)));
    } catch (const std::exception&) {
    }
    try {
        summary.lastMemoryUpdateAt =
            timeOf(db_->query("SELECT MAX(updated_at) as last FROM murn_memories "
                              "WHERE murn_id = ? AND is_current = 1",
                              QString::number(murnId)));
    } catch (const std::exception&) {
    }
    co_return summary;
}

QCoro::Task<> MurnRepository::upsertMemory(qint64 murnId, QString content,
                                           QList<qint64> sourceActivityIds) {
    try {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QString murn = QString::number(murnId);
        const QString topic = QString::fromLatin1(kMemoryTopic);
        SQLite::Transaction transaction(db_->db(), SQLite::TransactionBehavior::IMMEDIATE);
        db_->execute("UPDATE murn_memories SET is_current = 0 WHERE murn_id = ? AND topic = ?",
                     murn, topic);
        const QList<framework::SqliteRow> rows = db_->query(
            "SELECT MAX(version) as max_v FROM murn_memories WHERE murn_id = ? AND topic = ?", murn,
            topic);
        const qint64 version =
            (rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("max_v")).toLongLong()) + 1;
        QStringList ids;
        for (qint64 id : sourceActivityIds) ids.append(QString::number(id));
        db_->execute(
            "INSERT INTO murn_memories (id, murn_id, topic, content, version, is_current, "
            "source_activity_ids, created_at, updated_at) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?)",
            QUuid::createUuid().toString(QUuid::WithoutBraces), murn, topic, content, version,
            ids.join(u','), now, now);
        transaction.commit();
        qCDebug(lcQuintarel).noquote()
            << QStringLiteral("Memory upserted: %1 / %2 v%3").arg(murn, topic).arg(version);
        co_return;
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote() << "upsertMemory failed: " + errorText(e);
        throw;
    }
}

}  // namespace quintarel
