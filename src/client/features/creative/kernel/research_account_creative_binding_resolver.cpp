#include "client/features/creative/kernel/research_account_creative_binding_resolver.h"

#include <exception>

#include "framework/core/errors.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/core/workspace/workspace_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/workspace_store.h"

namespace client {

namespace {

[[noreturn]] void failWith(const QString& code) { throw framework::StateError(code); }

// Built outside the coroutine: g++ refuses a braced literal list inside one.
framework::Json benchWorkspaceMetadata() { return framework::Json{{"domain", "creative-studio"}}; }

}  // namespace

ResearchAccountCreativeBindingResolver::ResearchAccountCreativeBindingResolver(
    framework::AuthStore& auth, velmora::WorkspaceManager& workspaces,
    framework::ServiceLocator& locator)
    : _auth(auth), _workspaces(workspaces), _locator(locator) {}

QCoro::Task<agent_benches::CreativeBenchHostBinding>
ResearchAccountCreativeBindingResolver::resolveAccountBinding() {
    const qint64 userId = _auth.userId();
    if (userId < 1) failWith(QStringLiteral("creative_bench.author_unavailable"));
    const QString accountId = QString::number(userId);
    if (_workspaces.currentAccount() != accountId) {
        QString failure;
        try {
            std::optional<QString> account = accountId;
            co_await _workspaces.setCurrentAccount(std::move(account));
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        if (!failure.isNull()) {
            failWith(QStringLiteral("creative_bench.workspace_account_context_initialize_failed:") +
                     failure);
        }
    }
    if (_workspaces.currentAccount() != accountId) {
        failWith(QStringLiteral("creative_bench.workspace_account_mismatch"));
    }
    // Arguments named: g++ destroys a temporary argument of a call inside co_await twice.
    std::optional<QString> displayName = QStringLiteral("创作工作台");
    framework::Json metadata = benchWorkspaceMetadata();
    const velmora::Workspace workspace = co_await _workspaces.createSupervisorWorkspace(
        accountId, std::move(displayName), std::move(metadata));
    if (workspace.id.trimmed().isEmpty() || workspace.physicalPath.trimmed().isEmpty()) {
        failWith(QStringLiteral("creative_bench.workspace_unavailable"));
    }
    co_await _workspaces.switchWorkspace(workspace.id);
    co_await _initializeWorkspaceVfs(userId, workspace.physicalPath);
    co_return agent_benches::CreativeBenchHostBinding::_create(userId, workspace.id);
}

QCoro::Task<> ResearchAccountCreativeBindingResolver::_initializeWorkspaceVfs(
    qint64 userId, QString workspacePath) {
    if (!_locator.isRegistered<velmora::AgentExecutionStore>() ||
        !_locator.isRegistered<velmora::MessageStore>() ||
        !_locator.isRegistered<velmora::WorkspaceStore>()) {
        failWith(QStringLiteral("creative_bench.workspace_vfs_services_unavailable"));
    }
    const auto execution = _locator.get<velmora::AgentExecutionStore>();
    const auto messages = _locator.get<velmora::MessageStore>();
    const auto workspaceStore = _locator.get<velmora::WorkspaceStore>();
    QString sessionKey = QStringLiteral("creative-bench-account-") + QString::number(userId);
    co_await execution->initializeVFS(std::move(sessionKey), workspacePath);
    const std::shared_ptr<velmora::VFSContext> context = execution->vfsContext();
    if (!context || !context->isInitialized() || context->workspaceRoot() != workspacePath) {
        failWith(QStringLiteral("creative_bench.workspace_vfs_unavailable"));
    }
    messages->setVFSContext(context);
    co_await workspaceStore->setRootDirectory(workspacePath);
    co_await workspaceStore->setCurrentDirectory(workspacePath);
}

}  // namespace client
