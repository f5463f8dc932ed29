#include "client/features/scholar/research_scholar_bench_host.h"

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/common/scholar_workspace_paths.h"
#include "agent_benches/scholar/workspace/scholar_workspace_service.h"
#include "client/data/stores/project_store.h"
#include "framework/core/errors.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/stores/auth_store.h"

namespace client {

ResearchScholarBenchHost::ResearchScholarBenchHost(Services services)
    : _services(std::move(services)) {}

qint64 ResearchScholarBenchHost::_accountId() const {
    const qint64 id = _services.auth->userId();
    if (id <= 0)
        throw framework::StateError(QStringLiteral("scholar_bench.research_account_unavailable"));
    return id;
}

QCoro::Task<qint64> ResearchScholarBenchHost::readCachedProjectId() const {
    auto preferences = _services.preferences;
    co_return co_await preferences->defScholarProject();
}

QCoro::Task<> ResearchScholarBenchHost::saveCachedProjectId(qint64 projectId) const {
    auto preferences = _services.preferences;
    co_await preferences->saveDefScholarProject(projectId);
}

QCoro::Task<agent_benches::ScholarBenchWorkspaceBinding> ResearchScholarBenchHost::resolveBinding()
    const {
    // Copies: the host may go while the account initialiser runs.
    const std::optional<framework::UserProject> project = _services.projects->selectedProject();
    if (!project || project->id <= 0)
        throw framework::StateError(QStringLiteral("scholar_bench.research_project_unselected"));
    const qint64 accountId = _accountId();
    const AccountInitializer initialize = _services.initializeAccount;
    const QString accountsRoot = _services.accountsRoot();

    const QString accountText = QString::number(accountId);
    const velmora::AccountInitializationResult initialized = co_await initialize(accountText);
    if (!initialized.ok)
        throw framework::StateError(
            QStringLiteral("scholar_bench.research_account_runtime_initialize_failed"));

    QString root;
    std::optional<QString> workspaceFailure;
    try {
        root =
            agent_benches::ScholarWorkspacePaths::projectRoot(accountId, accountsRoot, project->id);
        co_await agent_benches::ScholarWorkspaceService().ensureWorkspace(
            root, accountId, project->id, project->name);
    } catch (const agent_benches::ScholarWorkspaceException& e) {
        workspaceFailure = e.code();
    }
    if (workspaceFailure) throw framework::StateError(*workspaceFailure);
    co_return agent_benches::ScholarBenchWorkspaceBinding::create(accountId, project->id,
                                                                  project->name, root);
}

agent_benches::ScholarBenchToolset ResearchScholarBenchHost::createToolset(
    const agent_benches::ScholarBenchWorkspaceBinding&, const velmora::ScenarioSubjectRef&) {
    return {};
}

}  // namespace client
