#include "client/data/research_repository.h"

#include "client/data/research_api.h"

namespace client {

ResearchRepository::ResearchRepository(std::shared_ptr<ResearchApi> api) : _api(std::move(api)) {}

QCoro::Task<models::UserSubject> ResearchRepository::updateAssistantId(qint64 subjectId,
                                                                       qint64 newAssistantId) {
    co_return co_await _api->updateAssistantId(subjectId, newAssistantId);
}

QCoro::Task<models::UserSubject> ResearchRepository::updateResearchId(qint64 subjectId,
                                                                      qint64 newResearchId) {
    co_return co_await _api->updateResearchId(subjectId, newResearchId);
}

}  // namespace client
