#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/records/chat_message.h"
#include "velmora/stores/base/base_store_mixin.h"
#include "velmora/stores/execution_store.h"

namespace framework {
class ServiceLocator;
}

namespace velmora {

class ActivationContext;
class AgentExecutionStore;
class ChatStore;
class SessionManager;
class ToolManager;
class VFSContext;
struct Session;

// The one object a chat screen or a bench talks to for an agent chat: it owns the chat's
// transcript (ChatStore) and conversation loop (ExecutionStore), wires the question tool and
// the permission dialog to the chat, gives the tool manager a fresh root activation context per
// conversation and forwards sending, stopping, clearing and session copying. Services come
// from `locator` (the sandbox scope or the global locator). UI thread only.
class MessageStore : public QObject, public BaseStoreMixin {
    Q_OBJECT

public:
    // Without `defaultModel` the deployment's "default_model_id" is used.
    MessageStore(framework::ServiceLocator& locator, std::shared_ptr<ToolManager> toolManager,
                 std::shared_ptr<AgentExecutionStore> agentExecutionStore = nullptr,
                 std::optional<QString> defaultModel = std::nullopt, QObject* parent = nullptr);
    ~MessageStore() override;

    ChatStore& chatStore() const { return *_chatStore; }
    ExecutionStore& executionStore() const { return *_executionStore; }
    const std::shared_ptr<ToolManager>& toolManager() const { return _toolManager; }
    // The locator the store was built over: its sandbox's scope, or the global one.
    framework::ServiceLocator& locator() const { return _locator; }

    const QList<ChatMessage>& messages() const;
    bool isTyping() const { return _executionStore->isTyping(); }
    const std::optional<QDateTime>& roundStartTime() const {
        return _executionStore->roundStartTime();
    }

    QCoro::Task<> sendMessage(QString text);
    QCoro::Task<> sendMessageWithMetadata(QString text, framework::Json metadata);
    QCoro::Task<> stopGeneration();
    // Empties the chat and the loop's state, forgets repeated calls and starts a new session
    // context; a pending question is cancelled.
    void clearMessages();
    void clearToolExecutionHistory();
    void saveToSession(Session& session, SessionManager& manager);
    void syncToSession(Session& session) const;
    void reloadFromSession(const Session& session);
    void setVFSContext(std::shared_ptr<VFSContext> context);
    void setToolMetadataListener(ExecutionStore::ToolMetadataListener listener);

    static QString fallbackDefaultModel();

private:
    void _startSessionContext();

    framework::ServiceLocator& _locator;
    std::shared_ptr<ToolManager> _toolManager;
    std::shared_ptr<ChatStore> _chatStore;
    std::unique_ptr<ExecutionStore> _executionStore;
    std::shared_ptr<ActivationContext> _sessionContext;
};

}  // namespace velmora
