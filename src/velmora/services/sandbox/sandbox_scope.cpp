#include "velmora/services/sandbox/sandbox_scope.h"

#include <exception>

#include "framework/core/errors.h"
#include "velmora/core/agent/agent_executor.h"
#include "velmora/core/agent/agent_service.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/sandbox/sandbox_logging.h"
#include "velmora/core/sandbox/zareve_sandbox_tool_provider.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/artifact_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/permission_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"

namespace velmora {

SandboxScope::SandboxScope(framework::ServiceLocator& global, QString sandboxId)
    : _global(global), _sandboxId(std::move(sandboxId)), _scope(global.createScope()) {}

SandboxScope::~SandboxScope() = default;

QString SandboxScope::tag() const {
    return QStringLiteral("[") + _sandboxId + QStringLiteral("] ");
}

QCoro::Task<> SandboxScope::initialize(std::shared_ptr<Session> session) {
    qCInfo(lcVelmoraSandbox).noquote() << tag() + QStringLiteral("Initializing sandbox scope");
    auto todoListStore = std::make_shared<TodoListStore>();
    auto workspaceStore = std::make_shared<WorkspaceStore>();
    auto creating = _createToolManager(todoListStore, workspaceStore);
    std::shared_ptr<ToolManager> toolManager = co_await creating;
    _registerSandboxStores(toolManager, todoListStore, workspaceStore);

    auto sessionManager = std::make_shared<SessionManager>(_sandboxId);
    add(sessionManager);
    _sessionManager = sessionManager;
    sessionManager->selectSession(*session);

    auto loading = _loadSessionData(session);
    co_await loading;
    qCInfo(lcVelmoraSandbox).noquote() << tag() + QStringLiteral("Sandbox scope initialized");
}

QCoro::Task<std::shared_ptr<ToolManager>> SandboxScope::_createToolManager(
    std::shared_ptr<TodoListStore> todoListStore, std::shared_ptr<WorkspaceStore> workspaceStore) {
    std::shared_ptr<ResourceRegistry> registry;
    if (_global.isRegistered<ResourceRegistry>()) registry = _global.get<ResourceRegistry>();
    auto toolManager = std::make_shared<ToolManager>(std::move(todoListStore),
                                                     std::move(workspaceStore), registry);
    std::optional<QString> failure;
    try {
        auto initializing = toolManager->initialize();
        co_await initializing;
    } catch (...) {
        failure = framework::errorText(std::current_exception());
    }
    if (failure) {
        qCWarning(lcVelmoraSandbox).noquote()
            << tag() + QStringLiteral("ToolManager initialization warning: ") + *failure;
    }
    if (_global.isRegistered<ZareveSandboxToolProvider>()) {
        failure.reset();
        try {
            auto registering = _global.get<ZareveSandboxToolProvider>()->registerTo(*toolManager);
            co_await registering;
        } catch (...) {
            failure = framework::errorText(std::current_exception());
        }
        if (failure) {
            qCWarning(lcVelmoraSandbox).noquote()
                << tag() + QStringLiteral("Could not register Zareve tools: ") + *failure;
        }
    }
    co_return toolManager;
}

void SandboxScope::_registerSandboxStores(const std::shared_ptr<ToolManager>& toolManager,
                                          const std::shared_ptr<TodoListStore>& todoListStore,
                                          const std::shared_ptr<WorkspaceStore>& workspaceStore) {
    add(workspaceStore);
    auto agentExecutionStore = std::make_shared<AgentExecutionStore>(*_scope);
    add(agentExecutionStore);
    auto permissionStore = std::make_shared<PermissionStore>();
    add(permissionStore);
    // Registered before the tool manager, so it is released after it.
    toolManager->setPermissionStore(permissionStore.get());
    add(std::make_shared<ArtifactStore>());
    add(todoListStore);
    add(toolManager);
    agentExecutionStore->toolManager = toolManager;

    try {
        if (_global.isRegistered<ProviderManager>()) {
            auto executor =
                std::make_shared<AgentExecutor>(_global.get<ProviderManager>(), toolManager);
            auto agentService =
                std::make_shared<AgentService>(executor, agentExecutionStore->agentRegistry());
            agentExecutionStore->setAgentService(agentService);
            add(agentService);
        }
    } catch (...) {
        qCWarning(lcVelmoraSandbox).noquote()
            << tag() + QStringLiteral("Could not create sandbox AgentService: ") +
                   framework::errorText(std::current_exception());
    }

    // The stores look their services up in this scope, which answers with the sandbox's own
    // agent service and stores and falls back to the global locator for the shared ones.
    add(std::make_shared<MessageStore>(*_scope, toolManager, agentExecutionStore,
                                       _tryGetDefaultModel()));
    qCDebug(lcVelmoraSandbox).noquote()
        << tag() + QStringLiteral("Registered %1 sandbox-level services").arg(_registeredCount);
}

std::optional<QString> SandboxScope::_tryGetDefaultModel() const {
    try {
        if (!_global.isRegistered<ProviderStore>()) return std::nullopt;
        const auto& model = _global.get<ProviderStore>()->currentModel();
        if (model) return model->id;
    } catch (...) {
    }
    return std::nullopt;
}

QCoro::Task<> SandboxScope::_loadSessionData(std::shared_ptr<Session> session) {
    qCDebug(lcVelmoraSandbox).noquote()
        << tag() + QStringLiteral("Loading session data for: ") + session->id;
    get<MessageStore>()->reloadFromSession(*session);

    if (session->workspacePath && !session->workspacePath->isEmpty()) {
        std::optional<QString> failure;
        try {
            auto rooting = get<WorkspaceStore>()->setRootDirectory(*session->workspacePath);
            co_await rooting;
        } catch (...) {
            failure = framework::errorText(std::current_exception());
        }
        if (failure) {
            qCWarning(lcVelmoraSandbox).noquote()
                << tag() + QStringLiteral("Failed to load workspace: ") + *failure;
        }
    }
    if (session->currentAgentId) {
        try {
            get<AgentExecutionStore>()->selectBuiltinAgent(*session->currentAgentId);
        } catch (...) {
            qCWarning(lcVelmoraSandbox).noquote()
                << tag() + QStringLiteral("Failed to load agent: ") +
                       framework::errorText(std::current_exception());
        }
    }
    _loadCurrentModel(*session);
    qCDebug(lcVelmoraSandbox).noquote() << tag() + QStringLiteral("Session data loaded");
}

void SandboxScope::_loadCurrentModel(const Session& session) {
    try {
        const QString key = session.currentModelId.value_or(QString()).trimmed();
        if (key.isEmpty() || !_global.isRegistered<ProviderStore>()) return;
        auto providers = _global.get<ProviderStore>();
        const Model* model = providers->models().find(key);
        if (!model) {
            qCWarning(lcVelmoraSandbox).noquote()
                << tag() + QStringLiteral("Current model not found in store: ") + key;
            return;
        }
        providers->setCurrentModel(*model);
        qCDebug(lcVelmoraSandbox).noquote()
            << tag() + QStringLiteral("Restored current model: ") + key;
    } catch (...) {
        qCWarning(lcVelmoraSandbox).noquote()
            << tag() + QStringLiteral("Failed to restore current model: ") +
                   framework::errorText(std::current_exception());
    }
}

QCoro::Task<> SandboxScope::saveSessionData(std::shared_ptr<Session> session) {
    if (_disposed) {
        qCWarning(lcVelmoraSandbox).noquote()
            << tag() + QStringLiteral("Cannot save: scope is disposed");
        co_return;
    }
    qCDebug(lcVelmoraSandbox).noquote()
        << tag() + QStringLiteral("Saving session data to: ") + session->id;
    get<MessageStore>()->syncToSession(*session);
    session->workspacePath = get<WorkspaceStore>()->rootDirectory();
    const auto& agent = get<AgentExecutionStore>()->selectedBuiltinAgent();
    session->currentAgentId = agent ? std::optional<QString>(agent->id) : std::nullopt;
    if (_global.isRegistered<ProviderStore>()) {
        const auto& model = _global.get<ProviderStore>()->currentModel();
        session->currentModelId = model ? std::optional<QString>(model->uniqueKey()) : std::nullopt;
    }
    auto sessions = get<SessionManager>();
    sessions->selectSession(*session);
    sessions->saveSession(*session);
    qCDebug(lcVelmoraSandbox).noquote() << tag() + QStringLiteral("Session data saved");
}

QCoro::Task<> SandboxScope::dispose() {
    if (_disposed) {
        qCWarning(lcVelmoraSandbox).noquote() << tag() + QStringLiteral("Scope already disposed");
        co_return;
    }
    qCInfo(lcVelmoraSandbox).noquote() << tag() + QStringLiteral("Disposing sandbox scope");
    if (auto sessionManager = _sessionManager.lock()) {
        try {
            sessionManager->dispose();
        } catch (...) {
            qCWarning(lcVelmoraSandbox).noquote()
                << tag() + QStringLiteral("Failed to dispose SessionManager: ") +
                       framework::errorText(std::current_exception());
        }
    }
    // Newest first: the message store goes before the stores and the tool manager it uses.
    _scope->dispose();
    _disposed = true;
    qCInfo(lcVelmoraSandbox).noquote() << tag() + QStringLiteral("Sandbox scope disposed");
}

std::shared_ptr<SessionManager> SandboxScope::sessionManager() { return get<SessionManager>(); }

std::shared_ptr<TodoListStore> SandboxScope::todoListStore() { return get<TodoListStore>(); }

std::shared_ptr<AgentExecutionStore> SandboxScope::agentExecutionStore() {
    return get<AgentExecutionStore>();
}

std::shared_ptr<WorkspaceStore> SandboxScope::workspaceStore() { return get<WorkspaceStore>(); }

std::shared_ptr<MessageStore> SandboxScope::messageStore() { return get<MessageStore>(); }

std::shared_ptr<ToolManager> SandboxScope::toolManager() { return get<ToolManager>(); }

QString SandboxScope::toString() const {
    return QStringLiteral("SandboxScope(sandboxId: ") + _sandboxId +
           QStringLiteral(", disposed: ") +
           (_disposed ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(")");
}

}  // namespace velmora
