#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <memory>
#include <optional>

#include "framework/core/event/event_bus.h"
#include "framework/models/user/user_project.h"
#include "framework/platform/latest_only.h"
#include "models/research/research_group.h"
#include "models/research/user_subject.h"
#include "research/models/research_member.h"

namespace framework {
class ErrorStore;
}

namespace client {

class ProjectRepository;

// The research projects of the signed-in account, the groups in use, the selected project and
// group and the selected project's members, for every research screen. Each list is replaced
// whole. An action's failure keeps the property as it was, records a failure of the HTTP layer
// in the error store (cleared 200 ms later) and fails the action's task with the same error. An
// answer older than the newest call of the same action completes its own task and writes
// nothing. On "relogin" and in the account teardown the store forgets everything. UI thread.
class ProjectStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<framework::UserProject> researchProjects READ researchProjects NOTIFY
                   researchProjectsChanged)
    Q_PROPERTY(std::optional<framework::UserProject> selectedProject READ selectedProject NOTIFY
                   selectedProjectChanged)
    Q_PROPERTY(QList<models::ResearchGroup> researchGroups READ researchGroups NOTIFY
                   researchGroupsChanged)
    Q_PROPERTY(std::optional<models::ResearchGroup> selectedGroup READ selectedGroup NOTIFY
                   selectedGroupChanged)
    Q_PROPERTY(QList<research::ResearchMember> projectMembers READ projectMembers NOTIFY
                   projectMembersChanged)
    Q_PROPERTY(qint64 projectId READ projectId NOTIFY selectedProjectChanged)
    Q_PROPERTY(qint64 taskGroupId READ taskGroupId NOTIFY selectedGroupChanged)
    Q_PROPERTY(std::optional<models::UserSubject> userSubject READ userSubject CONSTANT)

public:
    explicit ProjectStore(std::shared_ptr<ProjectRepository> repository, QObject* parent = nullptr);
    ~ProjectStore() override;

    const QList<framework::UserProject>& researchProjects() const { return _researchProjects; }
    const std::optional<framework::UserProject>& selectedProject() const {
        return _selectedProject;
    }
    const QList<models::ResearchGroup>& researchGroups() const { return _researchGroups; }
    const std::optional<models::ResearchGroup>& selectedGroup() const { return _selectedGroup; }
    const QList<research::ResearchMember>& projectMembers() const { return _projectMembers; }
    // Never set: it only shows in the text form.
    std::optional<models::UserSubject> userSubject() const { return std::nullopt; }
    framework::ErrorStore& errorStore() const { return *_errorStore; }

    // The id of the selected project or group; 0 when none is selected.
    qint64 projectId() const { return _selectedProject ? _selectedProject->id : 0; }
    qint64 taskGroupId() const { return _selectedGroup ? _selectedGroup->id : 0; }

    // The answered lists, also when a newer call has since replaced them.
    QCoro::Task<QList<framework::UserProject>> getAllProjects();
    QCoro::Task<QList<models::ResearchGroup>> getAllGroups();
    QCoro::Task<QList<research::ResearchMember>> refreshProjectMembers(qint64 projectId);
    // Selects the project at once, then reloads its members (none: no request).
    QCoro::Task<> setSelectedProject(std::optional<framework::UserProject> project);
    // Selects the loaded group with that id; throws NotFoundError and keeps the selection when
    // none has it.
    models::ResearchGroup resetSelectedGroup(qint64 groupId);

    // Copies of the first loaded project or group with that id; throw NotFoundError.
    framework::UserProject queryProject(qint64 projectId) const;
    models::ResearchGroup queryGroup(qint64 groupId) const;
    // The loaded groups of a project, in list order.
    QList<models::ResearchGroup> queryGroups(qint64 projectId) const;

    // Empties every list and selection and drops the answers under way.
    void clear();

    QString toString() const;

Q_SIGNALS:
    void researchProjectsChanged();
    void selectedProjectChanged();
    void researchGroupsChanged();
    void selectedGroupChanged();
    void projectMembersChanged();

private:
    // Awaits `request`; while its ticket of `latest` is current, writes the answer to `list` and
    // emits `changed`, or records the failure.
    template <class T>
    QCoro::Task<QList<T>> load(framework::LatestOnly& latest, QCoro::Task<QList<T>> request,
                               QList<T> ProjectStore::*list, void (ProjectStore::*changed)());
    void recordFailure(const std::exception_ptr& error);

    std::shared_ptr<ProjectRepository> _repository;
    std::shared_ptr<framework::ErrorStore> _errorStore;  // the store's own, never replaced
    QList<framework::UserProject> _researchProjects;
    std::optional<framework::UserProject> _selectedProject;
    QList<models::ResearchGroup> _researchGroups;
    std::optional<models::ResearchGroup> _selectedGroup;
    QList<research::ResearchMember> _projectMembers;
    framework::LatestOnly _projectsLoad;
    framework::LatestOnly _groupsLoad;
    framework::LatestOnly _membersLoad;
    framework::EventBus::Handle _relogin = 0;
};

// Starts the registered project store's loads of all projects, then of all groups, without
// waiting for them; a failed load is logged. Does nothing (with a log line) while no project
// store is registered. UI thread only.
void reloadProjectsAndGroups();

}  // namespace client
