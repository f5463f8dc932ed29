#include "velmora/services/sandbox/sandbox.h"

#include <QUuid>

#include "framework/core/clock.h"
#include "velmora/core/session/session.h"
#include "velmora/records/local_date_time.h"
#include "velmora/services/sandbox/sandbox_scope.h"

namespace velmora {

QString Sandbox::generateId() {
    return QStringLiteral("sandbox_") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) +
           QStringLiteral("_") + QString::number(framework::Clock::nowMs());
}

void Sandbox::touch() { lastActiveAt = framework::Clock::now(); }

Sandbox Sandbox::copyWith(SandboxStatus newStatus) const {
    Sandbox copy;
    copy.sandboxId = sandboxId;
    copy.session = session;
    copy.scope = scope;
    copy.status = newStatus;
    copy.createdAt = createdAt;
    copy.lastActiveAt = lastActiveAt;
    copy.metadata = metadata;
    return copy;
}

std::shared_ptr<SessionManager> Sandbox::sessionManager() const { return scope->sessionManager(); }

std::shared_ptr<TodoListStore> Sandbox::todoListStore() const { return scope->todoListStore(); }

std::shared_ptr<AgentExecutionStore> Sandbox::agentExecutionStore() const {
    return scope->agentExecutionStore();
}

std::shared_ptr<WorkspaceStore> Sandbox::workspaceStore() const { return scope->workspaceStore(); }

std::shared_ptr<MessageStore> Sandbox::messageStore() const { return scope->messageStore(); }

framework::Json Sandbox::toJson() const {
    return framework::Json{{"sandboxId", sandboxId},
                           {"sessionId", session->id},
                           {"status", sandboxStatusName(status)},
                           {"createdAt", toIsoLocal(createdAt)},
                           {"lastActiveAt", toIsoLocal(lastActiveAt)},
                           {"backgroundTaskId", nullptr},
                           {"config", config.toJson()},
                           {"metadata", *metadata}};
}

QString Sandbox::toString() const {
    return QStringLiteral("Sandbox(id: ") + sandboxId + QStringLiteral(", status: ") +
           sandboxStatusText(status) + QStringLiteral(", session: ") + session->id +
           QStringLiteral(")");
}

}  // namespace velmora
