#include "client/data/stores/project_store.h"

#include "client/data/project_repository.h"
#include "client/data/services/optional_service.h"
#include "client/data/stores/store_failure.h"
#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/core/event/event_type.h"
#include "framework/core/json/json_text_form.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/stores/error_store.h"

namespace client {

namespace {

template <class T>
QString listText(const QList<T>& list) {
    framework::Json items = framework::Json::array();
    for (const T& item : list) items.push_back(item.toJson());
    return framework::json::textForm(items);
}

template <class T>
QString optionalText(const std::optional<T>& value) {
    return value ? framework::json::textForm(value->toJson()) : QStringLiteral("null");
}

}  // namespace

ProjectStore::ProjectStore(std::shared_ptr<ProjectRepository> repository, QObject* parent)
    : QObject(parent),
      _repository(std::move(repository)),
      _errorStore(std::make_shared<framework::ErrorStore>()) {
    // The next account must not see this one's projects and members before its own arrive.
    _relogin = framework::Application::on(
        framework::EventType::relogin, [this](const QVariant&) { clear(); }, true);
}

ProjectStore::~ProjectStore() {
    framework::Application::off(framework::EventType::relogin, _relogin);
}

void ProjectStore::recordFailure(const std::exception_ptr& error) {
    recordHttpFailure(*_errorStore, error);
}

template <class T>
QCoro::Task<QList<T>> ProjectStore::load(framework::LatestOnly& latest,
                                         QCoro::Task<QList<T>> request,
                                         QList<T> ProjectStore::*list,
                                         void (ProjectStore::*changed)()) {
    const auto ticket = latest.ticket();
    try {
        QList<T> answer = co_await std::move(request);
        if (latest.isCurrent(ticket)) {
            this->*list = answer;
            Q_EMIT(this->*changed)();
        }
        co_return answer;
    } catch (...) {
        if (latest.isCurrent(ticket)) recordFailure(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<framework::UserProject>> ProjectStore::getAllProjects() {
    return load(_projectsLoad, _repository->queryResearchProjects(),
                &ProjectStore::_researchProjects, &ProjectStore::researchProjectsChanged);
}

QCoro::Task<QList<models::ResearchGroup>> ProjectStore::getAllGroups() {
    return load(_groupsLoad, _repository->queryResearchGroups(), &ProjectStore::_researchGroups,
                &ProjectStore::researchGroupsChanged);
}

QCoro::Task<QList<research::ResearchMember>> ProjectStore::refreshProjectMembers(qint64 projectId) {
    return load(_membersLoad, _repository->queryProjectMembers(projectId),
                &ProjectStore::_projectMembers, &ProjectStore::projectMembersChanged);
}

QCoro::Task<> ProjectStore::setSelectedProject(std::optional<framework::UserProject> project) {
    _selectedProject = project;
    Q_EMIT selectedProjectChanged();
    if (!project) co_return;
    co_await refreshProjectMembers(project->id);
}

models::ResearchGroup ProjectStore::resetSelectedGroup(qint64 groupId) {
    _selectedGroup = queryGroup(groupId);
    Q_EMIT selectedGroupChanged();
    return *_selectedGroup;
}

framework::UserProject ProjectStore::queryProject(qint64 projectId) const {
    for (const auto& p : _researchProjects) {
        if (p.id == projectId) return p;
    }
    throw framework::NotFoundError(QStringLiteral("no research project %1").arg(projectId));
}

models::ResearchGroup ProjectStore::queryGroup(qint64 groupId) const {
    for (const auto& g : _researchGroups) {
        if (g.id == groupId) return g;
    }
    throw framework::NotFoundError(QStringLiteral("no research group %1").arg(groupId));
}

QList<models::ResearchGroup> ProjectStore::queryGroups(qint64 projectId) const {
    QList<models::ResearchGroup> out;
    for (const auto& g : _researchGroups) {
        if (g.projectId == projectId) out.append(g);
    }
    return out;
}

void ProjectStore::clear() {
    _projectsLoad.invalidate();
    _groupsLoad.invalidate();
    _membersLoad.invalidate();
    _researchProjects.clear();
    _selectedProject.reset();
    _researchGroups.clear();
    _selectedGroup.reset();
    _projectMembers.clear();
    Q_EMIT researchProjectsChanged();
    Q_EMIT selectedProjectChanged();
    Q_EMIT researchGroupsChanged();
    Q_EMIT selectedGroupChanged();
    Q_EMIT projectMembersChanged();
}

QString ProjectStore::toString() const {
    return QStringLiteral("researchProjects: ") + listText(_researchProjects) +
           QStringLiteral(",\nselectedProject: ") + optionalText(_selectedProject) +
           QStringLiteral(",\nresearchGroups: ") + listText(_researchGroups) +
           QStringLiteral(",\nselectedGroup: ") + optionalText(_selectedGroup) +
           QStringLiteral(",\nprojectMembers: ") + listText(_projectMembers) +
           QStringLiteral(",\nuserSubject: ") + optionalText(userSubject()) +
           QStringLiteral("\n    ");
}

void reloadProjectsAndGroups() {
    const auto store = optionalService<ProjectStore>("ProjectStore");
    if (!store) return;
    framework::fireAndForget(
        [](std::shared_ptr<ProjectStore> s) -> QCoro::Task<> {
            co_await s->getAllProjects();
        }(store),
        QStringLiteral("Loading the research projects"));
    framework::fireAndForget(
        [](std::shared_ptr<ProjectStore> s) -> QCoro::Task<> { co_await s->getAllGroups(); }(store),
        QStringLiteral("Loading the research groups"));
}

}  // namespace client
