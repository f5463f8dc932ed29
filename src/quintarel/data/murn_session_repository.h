#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "framework/data/sqlite/sqlite_row.h"

namespace velmora {
class AccountDatabase;
}

namespace quintarel {

// What a chat-history search asks of the tables: the Murn (its decimal id text), an FTS5
// expression over the full-text index (empty for none), LIKE patterns (escaped with "\") that
// each matching message's content must also meet, an optional session to leave out and the
// number of sessions wanted.
struct MessageSearch {
    QString murnId;
    QString matchExpression;
    QStringList likePatterns;
    std::optional<QString> excludeSessionId;
    int limit = 0;
};

// The chat sessions and messages of the Murns (murn_sessions, murn_messages) and their
// full-text index (murn_messages_fts, kept by triggers). Every operation prepares its
// statements anew, so a handle released at logout fails with framework::StateError. UI thread
// only; statements run synchronously.
class MurnSessionRepository {
public:
    // Matching considers at most this many of the newest matching messages, and a search
    // without an index expression looks at most at this many of the Murn's newest messages.
    static constexpr int kRankingWindow = 1000;
    static constexpr int kScanWindow = 20000;

    explicit MurnSessionRepository(std::shared_ptr<velmora::AccountDatabase> db);

    // A new idle session of the Murn (a UUID); failures are logged and propagate.
    QCoro::Task<QString> createSession(QString murnId);
    // Stores the message, then counts it in its session and stamps the session's last
    // activity; the message id. A failure is logged and propagates; when only the counter
    // update fails the message stays stored and indexed.
    QCoro::Task<QString> insertMessage(QString murnId, QString content, QString role,
                                       QString sessionId);

    // One row per session among the newest kRankingWindow matching messages of the Murn's
    // sessions: session_id, session_title, last_active_at, excerpt_raw (one matching message)
    // and match_count, by match_count then last_active_at, both descending, at most `limit`.
    // Throws SQLite::Exception or StateError.
    QList<framework::SqliteRow> findSessions(const MessageSearch& search);

    // True when the index holds as many documents as there are messages and its largest
    // document id is the largest message rowid. Throws on failure.
    bool isIndexInStep();
    // Rebuilds the index from the messages. Throws on failure.
    void rebuildIndex();

private:
    std::shared_ptr<velmora::AccountDatabase> db_;
};

}  // namespace quintarel
