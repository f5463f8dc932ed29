#pragma once

#include <QCoroTask>
#include <QList>
#include <memory>

#include "framework/models/user/user_project.h"
#include "models/research/research_group.h"
#include "research/models/research_member.h"

namespace client {

class ProjectApi;

// What the project store asks of the project client; results and failures pass through
// unchanged (the same error object is thrown again).
class ProjectRepository {
public:
    explicit ProjectRepository(std::shared_ptr<ProjectApi> api);

    QCoro::Task<QList<framework::UserProject>> queryResearchProjects();
    // The groups in use (status 1).
    QCoro::Task<QList<models::ResearchGroup>> queryResearchGroups();
    QCoro::Task<QList<research::ResearchMember>> queryProjectMembers(qint64 projectId);

private:
    std::shared_ptr<ProjectApi> _api;
};

}  // namespace client
