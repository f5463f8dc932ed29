#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

#include "agent_benches/scholar/runtime/scholar_bench_bootstrap.h"
#include "agent_benches/scholar/runtime/scholar_bench_workspace_binding.h"
#include "velmora/core/sandbox/sandbox_module.h"

namespace framework {
class AuthStore;
class SharedPreferenceHelper;
}  // namespace framework

namespace client {

class ProjectStore;

// The desktop side of the research bench: the workspace of the project selected in the project
// store for the signed-in account, no extra tools, and the remembered project (one per
// environment). Nothing is cached: every resolution reads the stores again. Failures are
// framework::StateError with the texts "scholar_bench.research_project_unselected",
// "scholar_bench.research_account_unavailable",
// "scholar_bench.research_account_runtime_initialize_failed" or the "scholar.workspace." code
// of a failed workspace preparation. UI thread.
class ResearchScholarBenchHost : public agent_benches::ScholarBenchHost {
public:
    using AccountInitializer =
        std::function<QCoro::Task<velmora::AccountInitializationResult>(QString accountId)>;

    struct Services {
        std::shared_ptr<framework::AuthStore> auth;
        std::shared_ptr<ProjectStore> projects;
        std::shared_ptr<framework::SharedPreferenceHelper> preferences;
        // The "accounts" folder under the application data root.
        std::function<QString()> accountsRoot;
        AccountInitializer initializeAccount;
    };

    explicit ResearchScholarBenchHost(Services services);

    // The signed-in user id; throws "scholar_bench.research_account_unavailable" below 1.
    qint64 _accountId() const;
    // -1 when no project is remembered.
    QCoro::Task<qint64> readCachedProjectId() const;
    QCoro::Task<> saveCachedProjectId(qint64 projectId) const;
    QCoro::Task<agent_benches::ScholarBenchWorkspaceBinding> resolveBinding() const;
    // Always empty: the host adds no tools of its own.
    agent_benches::ScholarBenchToolset createToolset(
        const agent_benches::ScholarBenchWorkspaceBinding& binding,
        const velmora::ScenarioSubjectRef& subject) override;

private:
    Services _services;
};

}  // namespace client
