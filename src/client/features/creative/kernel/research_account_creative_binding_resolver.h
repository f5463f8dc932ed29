#pragma once

#include <QCoroTask>
#include <QString>
#include <QtGlobal>

#include "agent_benches/creative/shell/creative_bench_author_state.h"

namespace framework {
class AuthStore;
class ServiceLocator;
}  // namespace framework

namespace velmora {
class WorkspaceManager;
}

namespace client {

// Binds the card-workflow bench to the logged-in account: puts the workspace registry on the
// account, opens its supervisor workspace and points the global agent stores' virtual file
// system at it. Keeps no state between calls.
class ResearchAccountCreativeBindingResolver {
public:
    // The locator supplies the global AgentExecutionStore, MessageStore and WorkspaceStore; all
    // three must outlive the resolver.
    ResearchAccountCreativeBindingResolver(framework::AuthStore& auth,
                                           velmora::WorkspaceManager& workspaces,
                                           framework::ServiceLocator& locator);

    // Throws framework::StateError with "creative_bench.author_unavailable",
    // "creative_bench.workspace_account_context_initialize_failed:<text>",
    // "creative_bench.workspace_account_mismatch", "creative_bench.workspace_unavailable", or
    // those of _initializeWorkspaceVfs; the binding's own "creative_bench.host.binding_invalid".
    QCoro::Task<agent_benches::CreativeBenchHostBinding> resolveAccountBinding();

    // "creative_bench.workspace_vfs_services_unavailable" without the three stores,
    // "creative_bench.workspace_vfs_unavailable" when no initialised context over the path
    // results.
    QCoro::Task<> _initializeWorkspaceVfs(qint64 userId, QString workspacePath);

private:
    framework::AuthStore& _auth;
    velmora::WorkspaceManager& _workspaces;
    framework::ServiceLocator& _locator;
};

}  // namespace client
