#pragma once

#include <QCoroTask>
#include <memory>

#include "models/research/user_subject.h"

namespace client {

class ResearchApi;

// The subject hand-over for the research workspace store; results and failures pass through
// unchanged (the same error object is thrown again).
class ResearchRepository {
public:
    explicit ResearchRepository(std::shared_ptr<ResearchApi> api);

    // `subjectId` is the enrolment record's id.
    QCoro::Task<models::UserSubject> updateAssistantId(qint64 subjectId, qint64 newAssistantId);
    QCoro::Task<models::UserSubject> updateResearchId(qint64 subjectId, qint64 newResearchId);

private:
    std::shared_ptr<ResearchApi> _api;
};

}  // namespace client
