#include "client/data/project_repository.h"

#include "client/data/project_api.h"

namespace client {

ProjectRepository::ProjectRepository(std::shared_ptr<ProjectApi> api) : _api(std::move(api)) {}

QCoro::Task<QList<framework::UserProject>> ProjectRepository::queryResearchProjects() {
    co_return co_await _api->queryResearchProjectList();
}

QCoro::Task<QList<models::ResearchGroup>> ProjectRepository::queryResearchGroups() {
    co_return co_await _api->queryResearchGroups(1);
}

QCoro::Task<QList<research::ResearchMember>> ProjectRepository::queryProjectMembers(
    qint64 projectId) {
    co_return co_await _api->queryResearchMembers(projectId);
}

}  // namespace client
