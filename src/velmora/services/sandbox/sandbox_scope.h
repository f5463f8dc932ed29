#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/errors.h"
#include "framework/platform/service_locator.h"

namespace velmora {

class AgentExecutionStore;
class MessageStore;
class SessionManager;
class TodoListStore;
class ToolManager;
class WorkspaceStore;
struct Session;

// The private services of one chat sandbox: a child scope of the global service locator that
// holds the chat's workspace, agent execution, permission, artifact and todo list stores, its
// tool manager, its own agent service (when the global locator has a provider manager), its
// message store and its session manager, registered in that order and released in reverse
// order by dispose. A lookup the scope cannot answer falls back to the global locator, which
// the scope never writes. It moves a chat between its stores and its Session: initialize loads
// the session into them, saveSessionData writes them back and stores it. UI thread only.
class SandboxScope {
public:
    // `global` must outlive the scope.
    SandboxScope(framework::ServiceLocator& global, QString sandboxId);
    ~SandboxScope();
    SandboxScope(const SandboxScope&) = delete;
    SandboxScope& operator=(const SandboxScope&) = delete;

    const QString& sandboxId() const { return _sandboxId; }
    bool isDisposed() const { return _disposed; }

    // Builds and registers every service and loads the session into them. Failures of the tool
    // set-up, the agent service, the workspace, the agent and the model are logged as warnings;
    // any other failure reaches the caller. Called once.
    QCoro::Task<> initialize(std::shared_ptr<Session> session);

    // The service of type T from the scope, else from the global locator. Throws StateError
    // "SandboxScope has been disposed" after dispose and "Service <T> not found in any scope"
    // when neither holds one.
    template <class T>
    std::shared_ptr<T> get() {
        if (_disposed)
            throw framework::StateError(QStringLiteral("SandboxScope has been disposed"));
        if (!_scope->isRegistered<T>()) {
            throw framework::StateError(QStringLiteral("Service ") + typeName<T>() +
                                        QStringLiteral(" not found in any scope"));
        }
        return _scope->get<T>();
    }

    // Writes the chat, the workspace root, the selected built-in agent and (with a provider
    // store) the current model into the session, then stores it through the session manager.
    // After dispose it only warns. Failures reach the caller.
    QCoro::Task<> saveSessionData(std::shared_ptr<Session> session);

    // Releases every service of the scope; a second call only warns. Never fails.
    QCoro::Task<> dispose();

    // get of each type.
    std::shared_ptr<SessionManager> sessionManager();
    std::shared_ptr<TodoListStore> todoListStore();
    std::shared_ptr<AgentExecutionStore> agentExecutionStore();
    std::shared_ptr<WorkspaceStore> workspaceStore();
    std::shared_ptr<MessageStore> messageStore();
    std::shared_ptr<ToolManager> toolManager();

    // "SandboxScope(sandboxId: <id>, disposed: <true|false>)".
    QString toString() const;

private:
    // The type's name without its namespace.
    template <class T>
    static QString typeName() {
        const QString name = framework::ServiceLocator::keyOf<T>().typeName;
        const qsizetype cut = name.lastIndexOf(QStringLiteral("::"));
        return cut < 0 ? name : name.mid(cut + 2);
    }
    template <class T>
    void add(std::shared_ptr<T> service) {
        _scope->registerSingleton(std::move(service));
        ++_registeredCount;
    }

    QCoro::Task<std::shared_ptr<ToolManager>> _createToolManager(
        std::shared_ptr<TodoListStore> todoListStore,
        std::shared_ptr<WorkspaceStore> workspaceStore);
    void _registerSandboxStores(const std::shared_ptr<ToolManager>& toolManager,
                                const std::shared_ptr<TodoListStore>& todoListStore,
                                const std::shared_ptr<WorkspaceStore>& workspaceStore);
    std::optional<QString> _tryGetDefaultModel() const;
    QCoro::Task<> _loadSessionData(std::shared_ptr<Session> session);
    void _loadCurrentModel(const Session& session);
    QString tag() const;

    framework::ServiceLocator& _global;
    QString _sandboxId;
    std::unique_ptr<framework::ServiceLocator> _scope;
    // The scope's own one; a lookup through the scope could answer a global one.
    std::weak_ptr<SessionManager> _sessionManager;
    bool _disposed = false;
    int _registeredCount = 0;
};

}  // namespace velmora
