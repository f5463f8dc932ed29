#include "quintarel/services/learning/murn_session_search.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QVariant>
#include <exception>

#include "framework/core/errors.h"
#include "framework/data/sqlite/sqlite_write_failure.h"
#include "quintarel/data/murn_session_repository.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/services/learning/fts_query.h"

namespace quintarel {

namespace {

std::optional<QString> titleOf(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    const QString title = value.toString();
    if (title.isEmpty()) return std::nullopt;
    if (!title.startsWith(u"ext:")) return title;
    const qsizetype space = title.indexOf(u' ');
    if (space < 0) return std::nullopt;
    const QString rest = title.mid(space + 1).trimmed();
    if (rest.isEmpty()) return std::nullopt;
    return rest;
}

}  // namespace

MurnSessionSearch::MurnSessionSearch(std::shared_ptr<MurnSessionRepository> repository)
    : repository_(std::move(repository)) {}

QCoro::Task<QString> MurnSessionSearch::getOrCreateSessionId(QString murnId) {
    QCoro::Task<QString> created = repository_->createSession(murnId);
    QString id = co_await created;
    co_return id;
}

QCoro::Task<> MurnSessionSearch::writeMessage(QString murnId, QString content, QString role,
                                              QString sessionId) {
    try {
        QCoro::Task<QString> inserted =
            repository_->insertMessage(murnId, content, role, sessionId);
        co_await inserted;
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote()
            << "SessionFTSService: writeMessage failed: " + QString::fromUtf8(e.what());
        const std::exception_ptr failure = std::current_exception();
        if (!framework::isSqliteStorageFailure(failure)) throw;
        throw framework::IoError(
            framework::sqliteWriteFailureText(failure, repository_->databasePath()));
    }
}

QCoro::Task<QList<ExperienceSummary>> MurnSessionSearch::search(
    QString murnId, QString query, int limit, std::optional<QString> excludeSessionId) {
    if (query.trimmed().isEmpty()) co_return QList<ExperienceSummary>{};
    if (shouldSkipFtsSearch(query)) {
        qCDebug(lcQuintarel) << "SessionFTSService: skip structured prompt search";
        co_return QList<ExperienceSummary>{};
    }
    try {
        const QString sanitized = sanitizeFtsQuery(query);
        if (sanitized.isEmpty()) co_return QList<ExperienceSummary>{};
        FtsQuery fts = buildFtsQuery(sanitized);
        const MessageSearch request{.murnId = murnId,
                                    .matchExpression = fts.matchExpression,
                                    .shortTermExpression = fts.shortTermExpression,
                                    .likePatterns = fts.likePatterns,
                                    .excludeSessionId = excludeSessionId,
                                    .limit = limit};
        co_return _buildSummaries(repository_->findSessions(request), query);
    } catch (const std::exception& e) {
        // Conversations are clinical: the log names the query's length, never its text.
        qCCritical(lcQuintarel).noquote()
            << QStringLiteral("SessionFTSService: search failed for query length=%1: %2")
                   .arg(query.size())
                   .arg(QString::fromUtf8(e.what()));
        co_return QList<ExperienceSummary>{};
    }
}

QCoro::Task<QString> MurnSessionSearch::searchExperienceBlock(
    QString murnId, QString query, int limit, std::optional<QString> excludeSessionId) {
    QCoro::Task<QList<ExperienceSummary>> found = search(murnId, query, limit, excludeSessionId);
    const QList<ExperienceSummary> summaries = co_await found;
    co_return buildExperienceContextBlock(summaries);
}

QList<ExperienceSummary> MurnSessionSearch::_buildSummaries(const QList<framework::SqliteRow>& rows,
                                                            const QString& query) {
    QList<ExperienceSummary> summaries;
    for (const framework::SqliteRow& row : rows) {
        const QString sessionId = row.value(QStringLiteral("session_id")).toString();
        if (sessionId.trimmed().isEmpty()) continue;
        const QVariant lastActive = row.value(QStringLiteral("last_active_at"));
        summaries.append(ExperienceSummary{
            .sessionTitle = titleOf(row.value(QStringLiteral("session_title"))),
            .excerpt =
                buildExcerpt(row.value(QStringLiteral("excerpt_raw")).toString().trimmed(), query),
            .lastActiveAt = lastActive.isNull()
                                ? QDateTime::currentDateTime()
                                : QDateTime::fromMSecsSinceEpoch(lastActive.toLongLong())});
    }
    return summaries;
}

QString MurnSessionSearch::buildExperienceContextBlock(const QList<ExperienceSummary>& summaries) {
    if (summaries.isEmpty()) return {};
    QString block =
        QStringLiteral("<memory-context>\n以下是与当前问题相关的历史经验，供参考：\n\n");
    for (const ExperienceSummary& summary : summaries) {
        block += QStringLiteral("### ") + summary.displayTitle() + u'\n' + summary.excerpt +
                 QStringLiteral("\n\n");
    }
    block += QStringLiteral("</memory-context>\n");
    while (!block.isEmpty() && block.back().isSpace()) block.chop(1);
    return block;
}

QCoro::Task<> MurnSessionSearch::rebuildIndex() {
    try {
        if (repository_->isIndexInStep()) {
            qCDebug(lcQuintarel) << "SessionFTSService: FTS5 index in step";
            co_return;
        }
        repository_->rebuildIndex();
        qCInfo(lcQuintarel) << "SessionFTSService: FTS5 index rebuilt";
    } catch (const std::exception& e) {
        qCWarning(lcQuintarel).noquote()
            << "SessionFTSService: rebuildIndex failed (non-fatal): " + QString::fromUtf8(e.what());
    }
}

}  // namespace quintarel
