#include "client/features/scholar/scholar_project_controller.h"

#include <exception>
#include <variant>

#include "agent_benches/scholar/runtime/scholar_bench_workspace_binding.h"
#include "agent_benches/scholar/runtime/scholar_workbench_controller.h"
#include "client/data/stores/project_store.h"
#include "client/features/scholar/research_scholar_bench_host.h"
#include "framework/core/errors.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"

namespace client {

namespace {

// A step's value, or the text of its failure; never throws, so a step that fails after its
// owner went ends quietly.
template <class T>
using Outcome = std::variant<T, QString>;

template <class T>
QCoro::Task<Outcome<T>> attempt(QCoro::Task<T> task) {
    try {
        co_return Outcome<T>(co_await std::move(task));
    } catch (...) {
        co_return Outcome<T>(std::in_place_index<1>,
                             framework::errorText(std::current_exception()));
    }
}

QCoro::Task<Outcome<bool>> attempt(QCoro::Task<> task) {
    try {
        co_await std::move(task);
        co_return Outcome<bool>(true);
    } catch (...) {
        co_return Outcome<bool>(std::in_place_index<1>,
                                framework::errorText(std::current_exception()));
    }
}

// Runs `task` bound to `owner`; none when the owner went meanwhile.
template <class T>
QCoro::Task<std::optional<Outcome<T>>> step(QObject* owner, QCoro::Task<T> task) {
    std::optional<Outcome<T>> reached;
    // Named: g++ 12 destroys a temporary argument of a coroutine call inside co_await twice.
    QCoro::Task<Outcome<T>> attempted = attempt(std::move(task));
    co_await framework::bindAwait(owner, std::move(attempted),
                                  [&](Outcome<T> outcome) { reached = std::move(outcome); });
    co_return reached;
}

QCoro::Task<std::optional<Outcome<bool>>> step(QObject* owner, QCoro::Task<> task) {
    std::optional<Outcome<bool>> reached;
    QCoro::Task<Outcome<bool>> attempted = attempt(std::move(task));
    co_await framework::bindAwait(owner, std::move(attempted),
                                  [&](Outcome<bool> outcome) { reached = std::move(outcome); });
    co_return reached;
}

template <class T>
const QString* failureOf(const Outcome<T>& outcome) {
    return std::get_if<1>(&outcome);
}

}  // namespace

ScholarProjectController::ScholarProjectController(
    std::shared_ptr<ResearchScholarBenchHost> host, std::shared_ptr<ProjectStore> projects,
    agent_benches::ScholarWorkbenchController* workbench, QObject* parent)
    : QObject(parent),
      _host(std::move(host)),
      _projects(std::move(projects)),
      _workbench(workbench) {}

ScholarProjectController::~ScholarProjectController() {
    if (_workbench)
        framework::fireAndForget(_workbench->close(), QStringLiteral("research bench close"));
}

const QList<framework::UserProject>& ScholarProjectController::projects() const {
    return _projects->researchProjects();
}

const std::optional<framework::UserProject>& ScholarProjectController::selectedProject() const {
    return _projects->selectedProject();
}

QCoro::Task<> ScholarProjectController::initialize() {
    if (_loading) co_return;
    _loading = true;
    _error.reset();
    Q_EMIT changed();

    // Each task is named before it is awaited (see step()).
    QCoro::Task<QList<framework::UserProject>> loading = _projects->getAllProjects();
    auto loaded = co_await step(this, std::move(loading));
    if (!loaded) co_return;
    if (const QString* failure = failureOf(*loaded)) {
        _error = *failure;
    } else if (projects().isEmpty()) {
        _empty = true;
    } else {
        QCoro::Task<qint64> reading = _host->readCachedProjectId();
        auto remembered = co_await step(this, std::move(reading));
        if (!remembered) co_return;
        if (const QString* failure = failureOf(*remembered)) {
            _error = *failure;
        } else {
            const qint64 id = std::get<0>(*remembered);
            framework::UserProject chosen = projects().first();
            for (const framework::UserProject& project : projects()) {
                if (project.id == id) {
                    chosen = project;
                    break;
                }
            }
            QCoro::Task<bool> selecting = selectProject(chosen, false);
            auto selected = co_await step(this, std::move(selecting));
            if (!selected) co_return;
        }
    }
    _loading = false;
    Q_EMIT changed();
}

QCoro::Task<bool> ScholarProjectController::selectProject(framework::UserProject project,
                                                          bool remember) {
    if (_switching) co_return false;
    _switching = true;
    _error.reset();
    Q_EMIT changed();

    const auto finish = [this](std::optional<QString> error) {
        _error = std::move(error);
        _switching = false;
        Q_EMIT changed();
    };

    QCoro::Task<> closing = _workbench->close();
    auto closed = co_await step(this, std::move(closing));
    if (!closed) co_return false;
    if (const QString* failure = failureOf(*closed)) {
        finish(*failure);
        co_return false;
    }
    QCoro::Task<> picking = _projects->setSelectedProject(project);
    auto picked = co_await step(this, std::move(picking));
    if (!picked) co_return false;
    if (const QString* failure = failureOf(*picked)) {
        finish(*failure);
        co_return false;
    }
    const std::optional<framework::UserProject>& selected = _projects->selectedProject();
    if (!selected || selected->id != project.id || selected->id <= 0) {
        finish(QStringLiteral("scholar_bench.research_project_unselected"));
        co_return false;
    }
    QCoro::Task<agent_benches::ScholarBenchWorkspaceBinding> resolving = _host->resolveBinding();
    auto binding = co_await step(this, std::move(resolving));
    if (!binding) co_return false;
    if (const QString* failure = failureOf(*binding)) {
        finish(*failure);
        co_return false;
    }
    QCoro::Task<> opening = _workbench->open(std::get<0>(std::move(*binding)));
    auto opened = co_await step(this, std::move(opening));
    if (!opened) co_return false;
    if (const QString* failure = failureOf(*opened)) {
        finish(*failure);
        co_return false;
    }
    if (_workbench->error()) {
        finish(std::nullopt);
        co_return false;
    }
    if (remember) {
        QCoro::Task<> saving = _host->saveCachedProjectId(project.id);
        auto saved = co_await step(this, std::move(saving));
        if (!saved) co_return false;
        if (const QString* failure = failureOf(*saved)) {
            finish(*failure);
            co_return false;
        }
    }
    finish(std::nullopt);
    co_return true;
}

}  // namespace client
