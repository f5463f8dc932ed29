#include "client/features/subject/subject_project_choice.h"

#include <QTimer>
#include <exception>
#include <utility>

#include "client/data/stores/project_store.h"
#include "client/features/subject/subject_list_defaults.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"

namespace client {

SubjectProjectChoice::SubjectProjectChoice(std::shared_ptr<ProjectStore> projects,
                                           std::shared_ptr<framework::SharedPreferenceHelper> prefs)
    : _projects(std::move(projects)), _prefs(std::move(prefs)) {}

SubjectProjectChoice::~SubjectProjectChoice() {
    if (!_owner) return;
    framework::Application::off(framework::EventType::relogin, _relogin);
    framework::Application::off(framework::EventType::needUpdateSubjectPage, _subjectEdited);
}

void SubjectProjectChoice::watch(QObject* owner, Loaded loaded, QString what) {
    _owner = owner;
    _loaded = std::move(loaded);
    _what = std::move(what);
    const auto reload = [this](const QVariant&) { load(); };
    _relogin = framework::Application::on(framework::EventType::relogin, reload, true);
    _subjectEdited =
        framework::Application::on(framework::EventType::needUpdateSubjectPage, reload, true);
    QTimer::singleShot(0, owner, [this] { load(); });
}

void SubjectProjectChoice::load() {
    const quint64 request = ++_load;
    framework::bindTo(
        _owner, loadProjectsAndDefaults(_projects, _prefs),
        [this, request](const std::pair<qint64, qint64>& defaults) {
            if (request != _load) return;
            _loaded(defaults.first, defaults.second);
        },
        _what);
}

bool SubjectProjectChoice::chooseLoadedProject(std::initializer_list<qint64> wanted) {
    const QList<framework::UserProject>& all = _projects->researchProjects();
    if (all.isEmpty()) {
        _project = std::nullopt;
        _groups.clear();
        _groupId = -1;
        _group = std::nullopt;
        return false;
    }
    for (const qint64 id : wanted) {
        for (const framework::UserProject& p : all) {
            if (p.id == id) {
                useProject(p);
                return true;
            }
        }
    }
    useProject(all.first());
    return true;
}

bool SubjectProjectChoice::chooseProject(qint64 projectId, LogCategory log) {
    framework::UserProject project;
    try {
        project = _projects->queryProject(projectId);
    } catch (const std::exception& e) {
        qCWarning(log) << "Project" << projectId << "not loaded:" << e.what();
        return false;
    }
    useProject(std::move(project));
    return true;
}

void SubjectProjectChoice::useProject(framework::UserProject project) {
    _project = std::move(project);
    framework::fireAndForget(_projects->setSelectedProject(_project),
                             QStringLiteral("Selected project (non-fatal)"));
    _groups = _projects->queryGroups(_project->id);
    _groupId = -1;
    _group = std::nullopt;
}

void SubjectProjectChoice::chooseGroupOf(std::initializer_list<std::optional<qint64>> wanted) {
    _group = std::nullopt;
    for (const std::optional<qint64>& id : wanted) {
        for (const models::ResearchGroup& g : _groups) {
            if (!_group && id && g.id == *id) _group = g;
        }
    }
    if (!_group && !_groups.isEmpty()) _group = _groups.first();
    _groupId = _group ? _group->id : -1;
}

void SubjectProjectChoice::chooseGroup(qint64 groupId) {
    _groupId = groupId;
    _group = std::nullopt;
    for (const models::ResearchGroup& g : _groups) {
        if (g.id == groupId) _group = g;
    }
}

}  // namespace client
