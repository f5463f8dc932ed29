#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/sandbox/sandbox_config.h"
#include "velmora/core/sandbox/sandbox_status.h"

namespace velmora {

class AgentExecutionStore;
class MessageStore;
class SandboxScope;
class SessionManager;
class TodoListStore;
class WorkspaceStore;
struct Session;

// One open agent chat: its session, shared with its scope and session manager, and the service
// scope it owns. A value record; copies share the session, the scope and the metadata map, and
// two sandboxes are equal when their ids are.
struct Sandbox {
    QString sandboxId;
    std::shared_ptr<Session> session;
    std::shared_ptr<SandboxScope> scope;
    SandboxStatus status = SandboxStatus::created;
    QDateTime createdAt;
    QDateTime lastActiveAt;
    std::optional<QString> backgroundTaskId;
    SandboxConfig config;
    // Given by the creator, who may add keys while the sandbox lives; never null.
    std::shared_ptr<framework::Json> metadata =
        std::make_shared<framework::Json>(framework::Json::object());

    // "sandbox_", 8 hexadecimal digits of a random UUID, "_" and the epoch milliseconds.
    static QString generateId();

    void touch();
    // The same sandbox under `newStatus`, with the default config and no background task.
    Sandbox copyWith(SandboxStatus newStatus) const;

    // The scope's services; they throw as SandboxScope::get does.
    std::shared_ptr<SessionManager> sessionManager() const;
    std::shared_ptr<TodoListStore> todoListStore() const;
    std::shared_ptr<AgentExecutionStore> agentExecutionStore() const;
    std::shared_ptr<WorkspaceStore> workspaceStore() const;
    std::shared_ptr<MessageStore> messageStore() const;

    // "sandboxId", "sessionId", "status", "createdAt", "lastActiveAt", "backgroundTaskId",
    // "config", "metadata". Written only.
    framework::Json toJson() const;
    // "Sandbox(id: <id>, status: SandboxStatus.<name>, session: <session id>)".
    QString toString() const;

    bool operator==(const Sandbox& other) const { return sandboxId == other.sandboxId; }
};

}  // namespace velmora
