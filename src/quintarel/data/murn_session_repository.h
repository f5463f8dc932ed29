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
// expression over the trigram index (empty for none), one over the short-term index for the
// terms too short for it, LIKE patterns (escaped with "\") for those same terms, which each
// message the trigram index matched must also meet, an optional session to leave out and the
// number of sessions wanted.
struct MessageSearch {
    QString murnId;
    QString matchExpression;
    QString shortTermExpression;
    QStringList likePatterns;
    std::optional<QString> excludeSessionId;
    int limit = 0;
};

// The chat sessions and messages of the Murns (murn_sessions, murn_messages) and their
// full-text indexes (murn_messages_fts of trigrams and murn_messages_short_fts of one- and
// two-character terms, both kept by triggers). Every operation prepares its
// statements anew, so a handle released at logout fails with framework::StateError. UI thread
// only; statements run synchronously.
class MurnSessionRepository {
public:
    // Matching considers at most this many of the newest matching messages.
    static constexpr int kRankingWindow = 1000;

    explicit MurnSessionRepository(std::shared_ptr<velmora::AccountDatabase> db);

    // The account database file the tables lie in.
    QString databasePath() const;

    // A new idle session of the Murn (a UUID); failures are logged and propagate.
    QCoro::Task<QString> createSession(QString murnId);
    // Stores the message, then counts it in its session and stamps the session's last
    // activity; the message id. A failure is logged and propagates; when only the counter
    // update fails the message stays stored and indexed.
    QCoro::Task<QString> insertMessage(QString murnId, QString content, QString role,
                                       QString sessionId);

    // One row per session among the newest kRankingWindow matching messages of the Murn's
    // sessions: session_id, session_title, last_active_at, excerpt_raw (its newest matching
    // message) and match_count, by match_count then last_active_at, both descending, at most
    // `limit`. Messages are found through the trigram index (and the LIKE patterns) when the search
    // has an expression for it, else through the short-term index; with neither there are none.
    // Throws SQLite::Exception or StateError.
    QList<framework::SqliteRow> findSessions(const MessageSearch& search);

    // True when each index holds as many documents as there are messages and its largest
    // document id is the largest message rowid. Throws on failure.
    bool isIndexInStep();
    // Rebuilds both indexes from the messages. Throws on failure.
    void rebuildIndex();

private:
    std::shared_ptr<velmora::AccountDatabase> db_;
};

}  // namespace quintarel
