#include "quintarel/data/murn_session_repository.h"

#include <SQLiteCpp/Statement.h>

#include <QDateTime>
#include <QLoggingCategory>
#include <QUuid>
#include <exception>
#include <string>

#include "framework/data/sqlite/sqlite_statement.h"
#include "quintarel/quintarel_logging.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {

namespace {

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// The grouping over the window of matching messages ("hits"): sessions by their number of
// hits, and only the sessions returned read a message's content, their newest hit's.
constexpr const char* kGroupedHits =
    ", groups AS (SELECT session_id, COUNT(*) AS match_count, MAX(rid) AS rid FROM hits "
    "GROUP BY session_id) "
    "SELECT top.session_id AS session_id, top.session_title AS session_title, "
    "top.last_active_at AS last_active_at, "
    "(SELECT content FROM murn_messages WHERE rowid = top.rid) AS excerpt_raw, "
    "top.match_count AS match_count FROM (SELECT g.session_id AS session_id, "
    "s.title AS session_title, s.last_active_at AS last_active_at, g.rid AS rid, "
    "g.match_count AS match_count FROM groups g JOIN murn_sessions s ON s.id = g.session_id "
    "WHERE s.murn_id = ? ORDER BY g.match_count DESC, s.last_active_at DESC LIMIT ?) top "
    "ORDER BY top.match_count DESC, top.last_active_at DESC";

}  // namespace

MurnSessionRepository::MurnSessionRepository(std::shared_ptr<velmora::AccountDatabase> db)
    : db_(std::move(db)) {}

QString MurnSessionRepository::databasePath() const { return db_->path(); }

QCoro::Task<QString> MurnSessionRepository::createSession(QString murnId) {
    try {
        const QString id = newId();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        db_->execute(
            "INSERT INTO murn_sessions (id, murn_id, title, status, created_at, last_active_at, "
            "message_count) VALUES (?, ?, NULL, 'idle', ?, ?, 0)",
            id, murnId, now, now);
        qCDebug(lcQuintarel).noquote()
            << "Session created: " + id + " (murn=" + murnId + QStringLiteral(")");
        co_return id;
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote() << "createSession failed: " + QString::fromUtf8(e.what());
        throw;
    }
}

QCoro::Task<QString> MurnSessionRepository::insertMessage(QString murnId, QString content,
                                                          QString role, QString sessionId) {
    try {
        const QString id = newId();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        db_->execute(
            "INSERT INTO murn_messages (id, session_id, murn_id, role, content, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            id, sessionId, murnId, role, content, now);
        db_->execute(
            "UPDATE murn_sessions SET message_count = message_count + 1, last_active_at = ? "
            "WHERE id = ?",
            now, sessionId);
        co_return id;
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote()
            << "insertMessage failed: session=" + sessionId + ": " + QString::fromUtf8(e.what());
        throw;
    }
}

QList<framework::SqliteRow> MurnSessionRepository::findSessions(const MessageSearch& search) {
    // The SQL is assembled from fixed pieces only; every value is a bound parameter. The window
    // of matching messages is read newest first and stops after kRankingWindow rows; the CROSS
    // JOIN keeps the index the outer loop.
    const bool trigrams = !search.matchExpression.isEmpty();
    if (!trigrams && search.shortTermExpression.isEmpty()) return {};
    const std::string table = trigrams ? "murn_messages_fts" : "murn_messages_short_fts";
    std::string sql = "WITH hits AS (SELECT m.session_id AS session_id, f.rowid AS rid FROM " +
                      table + " f CROSS JOIN murn_messages m ON m.rowid = f.rowid WHERE " + table +
                      " MATCH ? AND m.murn_id = ?";
    QStringList parameters{trigrams ? search.matchExpression : search.shortTermExpression,
                           search.murnId};
    if (search.excludeSessionId) {
        sql.append(" AND m.session_id <> ?");
        parameters << *search.excludeSessionId;
    }
    // The short-term index matches the short terms itself; after the trigram index they filter.
    for (const QString& pattern : search.likePatterns) {
        if (!trigrams) break;
        sql.append(" AND m.content LIKE ? ESCAPE '\\'");
        parameters << pattern;
    }
    sql.append(" ORDER BY f.rowid DESC LIMIT ")
        .append(std::to_string(kRankingWindow))
        .append(")")
        .append(kGroupedHits);
    parameters << search.murnId;

    SQLite::Statement statement(db_->db(), sql);
    int index = 1;
    for (const QString& parameter : parameters) {
        framework::sqlite_bind::bindValue(statement, index++, parameter);
    }
    framework::sqlite_bind::bindValue(statement, index, search.limit);
    QList<framework::SqliteRow> rows;
    while (statement.executeStep()) rows.append(framework::readSqliteRow(statement));
    return rows;
}

bool MurnSessionRepository::isIndexInStep() {
    const QList<framework::SqliteRow> rows = db_->query(
        "SELECT (SELECT COUNT(*) FROM murn_messages_fts_docsize) AS indexed_count, "
        "(SELECT MAX(id) FROM murn_messages_fts_docsize) AS indexed_max, "
        "(SELECT COUNT(*) FROM murn_messages_short_fts_docsize) AS short_count, "
        "(SELECT MAX(id) FROM murn_messages_short_fts_docsize) AS short_max, "
        "(SELECT COUNT(*) FROM murn_messages) AS message_count, "
        "(SELECT MAX(rowid) FROM murn_messages) AS message_max");
    const framework::SqliteRow& row = rows.first();
    const QVariant count = row.value(QStringLiteral("message_count"));
    const QVariant max = row.value(QStringLiteral("message_max"));
    return row.value(QStringLiteral("indexed_count")) == count &&
           row.value(QStringLiteral("indexed_max")) == max &&
           row.value(QStringLiteral("short_count")) == count &&
           row.value(QStringLiteral("short_max")) == max;
}

void MurnSessionRepository::rebuildIndex() {
    db_->execute("INSERT INTO murn_messages_fts(murn_messages_fts) VALUES('rebuild')");
    db_->execute("INSERT INTO murn_messages_short_fts(murn_messages_short_fts) VALUES('rebuild')");
}

}  // namespace quintarel
