#include "velmora/core/session/session_storage.h"

#include <SQLiteCpp/Transaction.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

#include "framework/core/errors.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "framework/data/sqlite/sqlite_row.h"
#include "framework/data/sqlite/sqlite_statement.h"
#include "framework/platform/user_only_files.h"
#include "velmora/core/session/session_column_codec.h"
#include "velmora/core/session/session_logging.h"
#include "velmora/records/local_date_time.h"

namespace velmora {

namespace columns = session_columns;

namespace {

const std::string kSessionColumns =
    "id, title, created_at, updated_at, parent_id, is_archived, summary, product, twin_id, "
    "user_id";
const std::string kMessageColumns =
    "m.id, m.session_id, m.role, m.content, m.timestamp, m.is_streaming, m.metadata, "
    "m.tool_calls, m.tool_call_id, m.parts, m.reasoning_content, m.is_thinking";

// Binds and resets a reused statement around one use.
class StatementUse {
public:
    template <class... Args>
    StatementUse(SQLite::Statement& statement, const Args&... args) : _statement(statement) {
        _statement.reset();
        _statement.clearBindings();
        framework::sqlite_bind::bindAll(_statement, args...);
    }
    ~StatementUse() { _statement.tryReset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    int exec() { return _statement.exec(); }
    bool step() { return _statement.executeStep(); }
    SQLite::Statement& operator*() { return _statement; }

private:
    SQLite::Statement& _statement;
};

QString requireText(const SQLite::Statement& row, int index, const char* name) {
    const SQLite::Column column = row.getColumn(index);
    if (!column.isText()) throw framework::RowTypeError(QString::fromLatin1(name));
    return framework::sqliteText(column);
}

std::optional<QString> optText(const SQLite::Statement& row, int index, const char* name) {
    if (row.getColumn(index).isNull()) return std::nullopt;
    return requireText(row, index, name);
}

qint64 requireInt(const SQLite::Statement& row, int index, const char* name) {
    const SQLite::Column column = row.getColumn(index);
    if (!column.isInteger()) throw framework::RowTypeError(QString::fromLatin1(name));
    return column.getInt64();
}

qint64 intOrZero(const SQLite::Statement& row, int index, const char* name) {
    return row.getColumn(index).isNull() ? 0 : requireInt(row, index, name);
}

Session sessionFromRow(const SQLite::Statement& row) {
    Session session;
    session.id = requireText(row, 0, "id");
    session.title = requireText(row, 1, "title");
    session.createdAt = QDateTime::fromMSecsSinceEpoch(requireInt(row, 2, "created_at"));
    session.updatedAt = QDateTime::fromMSecsSinceEpoch(requireInt(row, 3, "updated_at"));
    session.parentId = optText(row, 4, "parent_id");
    session.isArchived = requireInt(row, 5, "is_archived") == 1;
    session.summary = columns::parseSummary(optText(row, 6, "summary"));
    session.product = intOrZero(row, 7, "product");
    session.twinId = intOrZero(row, 8, "twin_id");
    session.userId = intOrZero(row, 9, "user_id");
    return session;
}

// Column 1 (the owning session) is read by the caller.
SessionMessage messageFromRow(const SQLite::Statement& row) {
    SessionMessage m;
    m.id = requireText(row, 0, "id");
    m.role = requireText(row, 2, "role");
    m.content = requireText(row, 3, "content");
    m.timestamp = QDateTime::fromMSecsSinceEpoch(requireInt(row, 4, "timestamp"));
    m.isStreaming = requireInt(row, 5, "is_streaming") == 1;
    m.metadata = columns::decodeMap(optText(row, 6, "metadata"));
    m.toolCalls = columns::decodeMapList(optText(row, 7, "tool_calls"));
    m.toolCallId = optText(row, 8, "tool_call_id");
    m.parts = columns::decodeList(optText(row, 9, "parts"));
    m.reasoningContent = optText(row, 10, "reasoning_content");
    m.isThinking = intOrZero(row, 11, "is_thinking") == 1;
    return m;
}

// A message as the database gives it back, so a stored row is compared without reading it.
SessionMessage storedForm(SessionMessage m) {
    m.isStreaming = false;
    if (m.toolCalls) {
        const auto notObject = [](const framework::Json& call) { return !call.is_object(); };
        // Only a list that holds something else is touched (and so copied).
        if (std::any_of(m.toolCalls->cbegin(), m.toolCalls->cend(), notObject)) {
            m.toolCalls->removeIf(notObject);
        }
        if (m.toolCalls->isEmpty()) m.toolCalls.reset();
    }
    if (m.parts && m.parts->isEmpty()) m.parts.reset();
    if (m.metadata && (!m.metadata->is_object() || m.metadata->empty())) m.metadata.reset();
    return m;
}

const QString kSessionFileName = QStringLiteral("velmic_sessions_v2.db");

void ensureMessageColumns(SQLite::Database& db) {
    QSet<QString> present;
    SQLite::Statement info(db, "PRAGMA table_info(messages)");
    while (info.executeStep()) present.insert(QString::fromUtf8(info.getColumn("name").getText()));
    const std::pair<const char*, const char*> wanted[] = {
        {"metadata", "TEXT"},          {"tool_calls", "TEXT"},
        {"tool_call_id", "TEXT"},      {"parts", "TEXT"},
        {"reasoning_content", "TEXT"}, {"is_thinking", "INTEGER NOT NULL DEFAULT 0"}};
    for (const auto& [name, declaration] : wanted) {
        if (present.contains(QString::fromLatin1(name))) continue;
        db.exec(std::string("ALTER TABLE messages ADD COLUMN ") + name + " " + declaration);
    }
}

void createTables(SQLite::Database& db) {
    qCInfo(lcVelmoraSession) << "Creating session database tables";
    db.exec(
        "CREATE TABLE IF NOT EXISTS sessions (id TEXT PRIMARY KEY, title TEXT NOT NULL, "
        "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, parent_id TEXT, "
        "is_archived INTEGER NOT NULL DEFAULT 0, summary TEXT, "
        "product INTEGER NOT NULL DEFAULT 0, twin_id INTEGER NOT NULL DEFAULT 0, "
        "user_id INTEGER NOT NULL DEFAULT 0)");
    db.exec(
        "CREATE TABLE IF NOT EXISTS messages (id TEXT PRIMARY KEY, session_id TEXT NOT NULL, "
        "role TEXT NOT NULL, content TEXT NOT NULL, timestamp INTEGER NOT NULL, "
        "is_streaming INTEGER NOT NULL DEFAULT 0, metadata TEXT, tool_calls TEXT, "
        "tool_call_id TEXT, parts TEXT, reasoning_content TEXT, "
        "is_thinking INTEGER NOT NULL DEFAULT 0, "
        "FOREIGN KEY (session_id) REFERENCES sessions(id) ON DELETE CASCADE)");
    ensureMessageColumns(db);
    db.exec("CREATE INDEX IF NOT EXISTS idx_messages_session_id ON messages(session_id)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_sessions_created_at ON sessions(created_at DESC)");
    db.exec("CREATE INDEX IF NOT EXISTS idx_sessions_parent_id ON sessions(parent_id)");
    db.exec(
        "CREATE INDEX IF NOT EXISTS idx_sessions_user_context ON sessions(product, twin_id, "
        "user_id)");
    db.exec("CREATE TABLE IF NOT EXISTS kv_store (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    qCInfo(lcVelmoraSession) << "Session database tables created successfully";
}

}  // namespace

// The open database and its statements, prepared once.
struct SessionStorage::Connection {
    explicit Connection(std::unique_ptr<SQLite::Database> database)
        : db(std::move(database)),
          // An upsert, not a replace: replacing the row would cascade to its messages.
          upsertSession(*db,
                        "INSERT INTO sessions (id, title, created_at, updated_at, parent_id, "
                        "is_archived, summary, product, twin_id, user_id) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET "
                        "title = excluded.title, created_at = excluded.created_at, "
                        "updated_at = excluded.updated_at, parent_id = excluded.parent_id, "
                        "is_archived = excluded.is_archived, summary = excluded.summary, "
                        "product = excluded.product, twin_id = excluded.twin_id, "
                        "user_id = excluded.user_id"),
          deleteMessages(*db, "DELETE FROM messages WHERE session_id = ?"),
          // Keeps the row (and so its place in row order); never takes over a row of another
          // session, which leaves the statement without a change.
          upsertMessage(
              *db,
              "INSERT INTO messages (id, session_id, role, content, timestamp, "
              "is_streaming, metadata, tool_calls, tool_call_id, parts, "
              "reasoning_content, is_thinking) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?) "
              "ON CONFLICT(id) DO UPDATE SET role = excluded.role, "
              "content = excluded.content, timestamp = excluded.timestamp, "
              "is_streaming = 0, metadata = excluded.metadata, "
              "tool_calls = excluded.tool_calls, tool_call_id = excluded.tool_call_id, "
              "parts = excluded.parts, reasoning_content = excluded.reasoning_content, "
              "is_thinking = excluded.is_thinking "
              "WHERE messages.session_id = excluded.session_id"),
          ownerOfMessage(*db, "SELECT session_id FROM messages WHERE id = ?"),
          selectSession(*db, "SELECT " + kSessionColumns + " FROM sessions WHERE id = ? LIMIT 1"),
          selectActiveSessions(*db, "SELECT " + kSessionColumns +
                                        " FROM sessions WHERE is_archived = ? "
                                        "ORDER BY updated_at DESC"),
          // Messages come back in the order they were saved (row order), not by timestamp.
          selectMessages(*db, "SELECT " + kMessageColumns +
                                  " FROM messages m WHERE m.session_id = ? ORDER BY m.rowid"),
          selectActiveMessages(*db, "SELECT " + kMessageColumns +
                                        " FROM messages m JOIN sessions s ON s.id = m.session_id "
                                        "WHERE s.is_archived = ? ORDER BY m.rowid"),
          upsertKv(*db, "INSERT OR REPLACE INTO kv_store (key, value) VALUES (?, ?)"),
          selectOlder(*db, "SELECT id FROM sessions WHERE updated_at < ?"),
          deleteOlder(*db, "DELETE FROM sessions WHERE updated_at < ?"),
          dataVersion(*db, "PRAGMA data_version") {}

    qint64 readDataVersion() {
        StatementUse use(dataVersion);
        use.step();
        return (*use).getColumn(0).getInt64();
    }

    std::unique_ptr<SQLite::Database> db;
    SQLite::Statement upsertSession;
    SQLite::Statement deleteMessages;
    SQLite::Statement upsertMessage;
    SQLite::Statement ownerOfMessage;
    SQLite::Statement selectSession;
    SQLite::Statement selectActiveSessions;
    SQLite::Statement selectMessages;
    SQLite::Statement selectActiveMessages;
    SQLite::Statement upsertKv;
    SQLite::Statement selectOlder;
    SQLite::Statement deleteOlder;
    SQLite::Statement dataVersion;
    qint64 lastDataVersion = 0;
};

SessionStorage& SessionStorage::instance() {
    static SessionStorage storage{QString()};
    return storage;
}

SessionStorage::SessionStorage(QString path) : _path(std::move(path)) {}

// Beside the instance lock, so the one running instance owns it.
QString SessionStorage::defaultPath() { return framework::dataDatabasePath(kSessionFileName); }

SessionStorage::~SessionStorage() = default;

void SessionStorage::resetForTesting() {
    _stored.clear();
    _connection.reset();
}

SQLite::Database& SessionStorage::db() { return *connection().db; }

SessionStorage::Connection& SessionStorage::connection() {
    if (_connection) return *_connection;
    const QString path = _path.isEmpty() ? defaultPath() : _path;
    qCInfo(lcVelmoraSession).noquote() << "Initializing session database at:" << path;
    auto db = framework::openOwnSqliteDatabase(path, QStringLiteral("会话记录"));
    db->exec("PRAGMA journal_mode=WAL");
    db->exec("PRAGMA synchronous=NORMAL");
    db->exec("PRAGMA foreign_keys=ON");
    createTables(*db);
    auto connection = std::make_unique<Connection>(std::move(db));
    connection->lastDataVersion = connection->readDataVersion();
    // Kept only now: a failed step above is tried again by the next operation.
    _connection = std::move(connection);
    return *_connection;
}

void SessionStorage::forgetIfChangedElsewhere(Connection& c) {
    const qint64 version = c.readDataVersion();
    if (version != c.lastDataVersion) _stored.clear();
    c.lastDataVersion = version;
}

void SessionStorage::saveSession(Session& session) {
    Connection& c = connection();
    qCDebug(lcVelmoraSession).noquote() << "Saving session:" << session.id;
    session.updateSummary();

    QList<SessionMessage> stored;
    stored.reserve(session.messages.size());
    for (const SessionMessage& m : session.messages) stored.append(storedForm(m));
    try {
        SQLite::Transaction transaction(*c.db, SQLite::TransactionBehavior::IMMEDIATE);
        // Checked under the write lock, so no other connection can commit in between.
        forgetIfChangedElsewhere(c);
        StatementUse(c.upsertSession, session.id, session.title,
                     session.createdAt.toMSecsSinceEpoch(), session.updatedAt.toMSecsSinceEpoch(),
                     session.parentId, qint64(session.isArchived ? 1 : 0),
                     session.summary ? std::optional<QString>(
                                           QString::fromStdString(session.summary->toJson().dump()))
                                     : std::nullopt,
                     session.product, session.twinId, session.userId)
            .exec();
        writeMessages(c, session, stored);
        transaction.commit();
    } catch (...) {
        _stored.remove(session.id);
        throw;
    }
    _stored.insert(session.id, std::move(stored));
    qCDebug(lcVelmoraSession).noquote() << "Session saved:" << session.id;
}

void SessionStorage::writeMessages(Connection& c, const Session& session,
                                   const QList<SessionMessage>& stored) {
    // The rows last written are still there, in order, and head the new list: rewrite only
    // the rows that changed and append the rest. Otherwise rewrite them all.
    const auto remembered = _stored.constFind(session.id);
    bool prefix = remembered != _stored.constEnd() && remembered->size() <= stored.size();
    for (qsizetype i = 0; prefix && i < remembered->size(); ++i) {
        prefix = remembered->at(i).id == stored.at(i).id;
    }
    qsizetype unchanged = 0;
    if (prefix) {
        unchanged = remembered->size();
    } else {
        StatementUse(c.deleteMessages, session.id).exec();
    }
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const SessionMessage& m = stored.at(i);
        if (i < unchanged && remembered->at(i) == m) continue;
        const int changes =
            StatementUse(c.upsertMessage, m.id, session.id, m.role, m.content,
                         m.timestamp.toMSecsSinceEpoch(), columns::encodeMap(m.metadata),
                         columns::encodeList(m.toolCalls), m.toolCallId,
                         columns::encodeList(m.parts), m.reasoningContent,
                         qint64(m.isThinking ? 1 : 0))
                .exec();
        if (changes == 0) {
            StatementUse owner(c.ownerOfMessage, m.id);
            const QString other = owner.step() ? requireText(*owner, 0, "session_id") : QString();
            throw framework::StateError(
                QStringLiteral("Message %1 of session %2 is already stored under session %3")
                    .arg(m.id, session.id, other));
        }
    }
}

void SessionStorage::saveKV(const QString& key, const QString& value) {
    StatementUse(connection().upsertKv, key, value).exec();
}

QList<SessionMessage> SessionStorage::readMessages(Connection& c, const QString& sessionId) {
    QList<SessionMessage> messages;
    StatementUse use(c.selectMessages, sessionId);
    while (use.step()) messages.append(messageFromRow(*use));
    return messages;
}

QList<Session> SessionStorage::loadAllSessions() {
    Connection& c = connection();
    forgetIfChangedElsewhere(c);
    qCDebug(lcVelmoraSession) << "Loading all sessions";
    QList<Session> sessions;
    QHash<QString, qsizetype> indexById;
    {
        StatementUse use(c.selectActiveSessions, qint64(0));
        while (use.step()) {
            sessions.append(sessionFromRow(*use));
            indexById.insert(sessions.last().id, sessions.size() - 1);
        }
    }
    qCDebug(lcVelmoraSession).noquote() << QStringLiteral("Found %1 sessions").arg(sessions.size());
    {
        StatementUse use(c.selectActiveMessages, qint64(0));
        while (use.step()) {
            const auto index = indexById.constFind(requireText(*use, 1, "session_id"));
            if (index != indexById.constEnd())
                sessions[*index].messages.append(messageFromRow(*use));
        }
    }
    for (const Session& session : sessions) _stored.insert(session.id, session.messages);
    return sessions;
}

std::optional<Session> SessionStorage::loadSession(const QString& id) {
    Connection& c = connection();
    forgetIfChangedElsewhere(c);
    std::optional<Session> session;
    {
        StatementUse use(c.selectSession, id);
        if (use.step()) session = sessionFromRow(*use);
    }
    if (!session) {
        qCWarning(lcVelmoraSession).noquote() << "Session not found:" << id;
        return std::nullopt;
    }
    session->messages = readMessages(c, id);
    _stored.insert(id, session->messages);
    return session;
}

int SessionStorage::deleteSessionsOlderThan(const QDateTime& cutoff) {
    Connection& c = connection();
    const qint64 cutoffMs = cutoff.toMSecsSinceEpoch();
    QList<QString> ids;
    {
        StatementUse use(c.selectOlder, cutoffMs);
        while (use.step()) ids.append(requireText(*use, 0, "id"));
    }
    if (ids.isEmpty()) return 0;
    StatementUse(c.deleteOlder, cutoffMs).exec();
    for (const QString& id : ids) _stored.remove(id);
    qCInfo(lcVelmoraSession).noquote()
        << QStringLiteral("Deleted %1 old local sessions (cutoff: %2)")
               .arg(QString::number(ids.size()), toLocalDateTimeText(cutoff));
    return int(ids.size());
}

}  // namespace velmora
