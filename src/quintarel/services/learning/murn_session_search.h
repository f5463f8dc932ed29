#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "framework/data/sqlite/sqlite_row.h"
#include "quintarel/services/learning/experience_summary.h"
#include "velmora/core/murn/session_fts_service.h"

namespace quintarel {

class MurnSessionRepository;

// The chat-history search of the personal agents: stores each turn's messages and finds
// earlier sessions of the same Murn that share words with a new message, for the prompt's
// "<memory-context>" block. The user's words only ever reach FTS5 as quoted strings and bound
// parameters. It is the conversation loop's full-text service. UI thread only; statements run
// synchronously.
class MurnSessionSearch : public velmora::SessionFTSService {
public:
    explicit MurnSessionSearch(std::shared_ptr<MurnSessionRepository> repository);

    // A new session at every call; failures propagate.
    QCoro::Task<QString> getOrCreateSessionId(QString murnId) override;
    // Stores one message. A failure is logged and propagates; a storage failure (a full disk, an
    // I/O error, a read-only file) as framework::IoError with the cause and what to do.
    QCoro::Task<> writeMessage(QString murnId, QString content, QString role,
                               QString sessionId) override;
    // The context block of search().
    QCoro::Task<QString> searchExperienceBlock(QString murnId, QString query, int limit,
                                               std::optional<QString> excludeSessionId) override;
    // The Murn's best `limit` earlier sessions for the query, best first: more matching
    // messages, then more recently active, among the newest matching messages. Structured
    // prompts and queries with nothing searchable give an empty list; never fails (a failure is
    // logged with the query's length only).
    QCoro::Task<QList<ExperienceSummary>> search(QString murnId, QString query, int limit,
                                                 std::optional<QString> excludeSessionId = {});
    // "" for an empty list; else the "<memory-context>" block with one "### " title and excerpt
    // per summary, ending in "</memory-context>" without a line feed.
    static QString buildExperienceContextBlock(const QList<ExperienceSummary>& summaries);
    // Rebuilds the full-text index when it is out of step with the messages; a failure is
    // logged as a warning and swallowed.
    QCoro::Task<> rebuildIndex();

private:
    static QList<ExperienceSummary> _buildSummaries(const QList<framework::SqliteRow>& rows,
                                                    const QString& query);

    std::shared_ptr<MurnSessionRepository> repository_;
};

}  // namespace quintarel
