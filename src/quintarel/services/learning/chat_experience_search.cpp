#include "quintarel/services/learning/chat_experience_search.h"

#include "quintarel/services/learning/session_fts_service.h"

namespace quintarel {

ChatExperienceSearch::ChatExperienceSearch(std::shared_ptr<quintarel::SessionFTSService> service)
    : _service(std::move(service)) {}

QCoro::Task<QString> ChatExperienceSearch::getOrCreateSessionId(QString murnId) {
    auto service = _service;
    auto create = service->getOrCreateSessionId(murnId);
    co_return co_await create;
}

QCoro::Task<QString> ChatExperienceSearch::searchExperienceBlock(
    QString murnId, QString query, int limit, std::optional<QString> excludeSessionId) {
    auto service = _service;
    auto search = service->search(murnId, query, limit, excludeSessionId);
    const QList<ExperienceSummary> summaries = co_await search;
    co_return quintarel::SessionFTSService::buildExperienceContextBlock(summaries);
}

QCoro::Task<> ChatExperienceSearch::writeMessage(QString murnId, QString content, QString role,
                                                 QString sessionId) {
    auto service = _service;
    auto write = service->writeMessage(murnId, content, role, sessionId);
    co_await write;
}

}  // namespace quintarel
