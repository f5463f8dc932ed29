#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/session/session.h"

namespace velmora {

// The local session database: one SQLite file ("velmic_sessions_v2.db" in the application's
// data folder, beside the instance lock, user-only in a user-only folder; a file left in the
// cache folder by earlier versions is moved there once) shared by every sandbox of the process,
// in WAL mode with foreign keys on. It keeps of a session its id, title, times (to the
// millisecond), parent, archive flag, summary, product, twin and user, and its messages in the
// order they were saved; the workspace path, agent, model, sandbox configuration and tool histories
// are not kept, nor a message's streaming flag.
//
// The database opens on the first operation; a damaged file is set aside and replaced by a
// fresh one (framework::openOwnSqliteDatabase). A failure to open it, or of its schema step,
// reaches the caller and the next operation tries again. Every operation is synchronous and
// throws SQLite::Exception, framework::IoError or RowTypeError on failure; a save is one
// transaction, stored whole or not at all. UI thread only.
class SessionStorage {
public:
    // The process-wide storage over the data folder's file.
    static SessionStorage& instance();
    // The process-wide file, "velmic_sessions_v2.db" in the application's data folder (made
    // user-only). A file that earlier versions kept in the cache folder is moved there, with its
    // "-wal" and "-shm" files, when none is there yet. Throws framework::IoError.
    static QString defaultPath();
    // A storage over another file (tests, benchmarks).
    explicit SessionStorage(QString path);
    ~SessionStorage();

    SessionStorage(const SessionStorage&) = delete;
    SessionStorage& operator=(const SessionStorage&) = delete;

    // The open handle, opening the file and running the schema step on first use.
    SQLite::Database& db();

    // Refreshes the session's summary, then stores its row and makes its stored messages exactly
    // its messages in list order. Only what changed is written when the stored messages are a
    // prefix of the list; otherwise they are rewritten. A message whose id is stored under
    // another session fails the whole save (StateError naming the id and both sessions) and
    // changes nothing.
    void saveSession(Session& session);
    void saveKV(const QString& key, const QString& value);
    // The sessions that are not archived, newest update first, each with its messages.
    QList<Session> loadAllSessions();
    // The session (archived or not) with its messages, or none ("Session not found: <id>").
    std::optional<Session> loadSession(const QString& id);
    // Deletes the sessions updated strictly before the cutoff, with their messages; returns how
    // many.
    int deleteSessionsOlderThan(const QDateTime& cutoff);

    // Closes the file and forgets what was read, so the next operation opens the file of the
    // data folder as it is then (tests, which give each test a data folder of its own).
    void resetForTesting();

private:
    struct Connection;

    Connection& connection();
    void forgetIfChangedElsewhere(Connection& c);
    void writeMessages(Connection& c, const Session& session, const QList<SessionMessage>& stored);
    QList<SessionMessage> readMessages(Connection& c, const QString& sessionId);

    QString _path;
    std::unique_ptr<Connection> _connection;
    // Per session, the messages last written to or read from the database (in their stored
    // form), valid while no other connection has committed.
    QHash<QString, QList<SessionMessage>> _stored;
};

}  // namespace velmora
