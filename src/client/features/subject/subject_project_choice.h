#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

#include "framework/core/event/event_bus.h"
#include "framework/models/user/user_project.h"
#include "models/research/research_group.h"

class QObject;

namespace framework {
class SharedPreferenceHelper;
}

namespace client {

class ProjectStore;

// The project and group a subject list shows, chosen among the account's research projects and
// the chosen project's groups. `watch` loads the projects with the saved defaults after the
// first frame and again on "relogin" and "needUpdateSubjectPage"; only the latest load is
// answered. A chosen project is also the project store's selected one. UI thread.
class SubjectProjectChoice {
public:
    using Loaded = std::function<void(qint64 defaultProject, qint64 defaultGroup)>;
    using LogCategory = const QLoggingCategory& (*)();

    SubjectProjectChoice(std::shared_ptr<ProjectStore> projects,
                         std::shared_ptr<framework::SharedPreferenceHelper> prefs);
    ~SubjectProjectChoice();
    SubjectProjectChoice(const SubjectProjectChoice&) = delete;
    SubjectProjectChoice& operator=(const SubjectProjectChoice&) = delete;

    // `loaded` runs for `owner` while it exists; `what` names a failed load in the log.
    void watch(QObject* owner, Loaded loaded, QString what);
    // Starts a load; an older one is no longer answered.
    void load();
    // The number of the latest load: an answer for an older one is stale.
    quint64 loadNumber() const { return _load; }

    const std::optional<framework::UserProject>& project() const { return _project; }
    qint64 projectId() const { return _project ? _project->id : -1; }
    const QList<models::ResearchGroup>& groups() const { return _groups; }
    const std::optional<models::ResearchGroup>& group() const { return _group; }
    qint64 groupId() const { return _groupId; }

    // Chooses the first loaded project whose id is wanted, in that order, else the first one,
    // and reads its groups (none chosen); without projects nothing is chosen and false returns.
    bool chooseLoadedProject(std::initializer_list<qint64> wanted);
    // Chooses the project of that id and reads its groups (none chosen); false, logged in `log`,
    // when the store does not know it.
    bool chooseProject(qint64 projectId, LogCategory log);
    // Chooses the first group whose id is wanted, in that order, else the first group; none
    // without groups.
    void chooseGroupOf(std::initializer_list<std::optional<qint64>> wanted);
    // Chooses that group id, and its group when it is one of the groups.
    void chooseGroup(qint64 groupId);

private:
    void useProject(framework::UserProject project);

    std::shared_ptr<ProjectStore> _projects;
    std::shared_ptr<framework::SharedPreferenceHelper> _prefs;
    QObject* _owner = nullptr;
    Loaded _loaded;
    QString _what;
    quint64 _load = 0;
    std::optional<framework::UserProject> _project;
    QList<models::ResearchGroup> _groups;
    qint64 _groupId = -1;
    std::optional<models::ResearchGroup> _group;
    framework::EventBus::Handle _relogin = 0;
    framework::EventBus::Handle _subjectEdited = 0;
};

}  // namespace client
