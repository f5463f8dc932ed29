#include "velmora/stores/message_store.h"

#include <QPointer>

#include "framework/core/clock.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/service_locator.h"
#include "velmora/core/agent/decision_prompter.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/provider/models/provider_hosts.h"
#include "velmora/core/registry/activation_context.h"
#include "velmora/core/registry/activation_context_factory.h"
#include "velmora/core/tool/tools/question_tool.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/store_logging.h"

namespace velmora {

namespace {

// The registered prompter answers; without one nothing that needs a yes runs.
QCoro::Task<PermissionAnswer> askPermissionThroughPrompter(
    std::shared_ptr<DecisionPrompter> prompter, PermissionRequest request) {
    if (!prompter) {
        qCWarning(lcVelmoraStore).noquote()
            << QStringLiteral("No decision prompter registered: permission refused for ") +
                   request.toolName;
        co_return PermissionAnswer::deny;
    }
    co_return co_await prompter->askPermission(std::move(request));
}

}  // namespace

QString MessageStore::fallbackDefaultModel() { return ProviderHosts::defaultModelId(); }

MessageStore::MessageStore(framework::ServiceLocator& locator,
                           std::shared_ptr<ToolManager> toolManager,
                           std::shared_ptr<AgentExecutionStore> agentExecutionStore,
                           std::optional<QString> defaultModel, QObject* parent)
    : QObject(parent),
      BaseStoreMixin(lcVelmoraStore),
      _locator(locator),
      _toolManager(std::move(toolManager)),
      _chatStore(std::make_shared<ChatStore>(locator, agentExecutionStore)),
      _executionStore(std::make_unique<ExecutionStore>(locator, _chatStore, _toolManager,
                                                       agentExecutionStore)) {
    _executionStore->defaultModel = defaultModel.value_or(fallbackDefaultModel());
    if (_locator.isRegistered<ProviderManager>()) {
        auto providers = _locator.get<ProviderManager>();
        if (!providers->isInitialized())
            framework::fireAndForget(providers->initialize(),
                                     QStringLiteral("Provider manager start"));
    }
    if (auto question = std::dynamic_pointer_cast<QuestionTool>(
            _toolManager->getTool(QStringLiteral("question")))) {
        _chatStore->configureQuestionTool(*question);
        // Later re-registrations of the tools keep the same callback.
        _toolManager->setAskUserCallback(question->askUser);
    }
    // The tool manager may outlive this chat and its scope: the prompter is looked up while
    // the chat still exists.
    _toolManager->setPermissionAsker(
        [store = QPointer<MessageStore>(this)](PermissionRequest request) {
            std::shared_ptr<DecisionPrompter> prompter;
            if (store && store->_locator.isRegistered<DecisionPrompter>())
                prompter = store->_locator.get<DecisionPrompter>();
            return askPermissionThroughPrompter(std::move(prompter), std::move(request));
        });
    _startSessionContext();
}

MessageStore::~MessageStore() {
    // The loop ends first: it must not outlive the transcript it writes.
    _executionStore.reset();
    if (_sessionContext) _sessionContext->dispose();
}

const QList<ChatMessage>& MessageStore::messages() const { return _chatStore->messages(); }

QCoro::Task<> MessageStore::sendMessage(QString text) {
    auto turn = _executionStore->sendMessage(text);
    co_await turn;
}

QCoro::Task<> MessageStore::sendMessageWithMetadata(QString text, framework::Json metadata) {
    auto turn = _executionStore->sendMessageWithMetadata(text, metadata);
    co_await turn;
}

QCoro::Task<> MessageStore::stopGeneration() {
    auto stop = _executionStore->stopGeneration();
    co_await stop;
}

void MessageStore::clearMessages() {
    _chatStore->clearMessages();
    _executionStore->resetStreamingState();
    _executionStore->clearDoomLoopHistory();
    _startSessionContext();
}

void MessageStore::clearToolExecutionHistory() { _chatStore->clearToolExecutionHistory(); }

void MessageStore::saveToSession(Session& session, SessionManager& manager) {
    _chatStore->saveToSessionWithOptions(session, manager);
}

void MessageStore::syncToSession(Session& session) const { _chatStore->syncToSession(session); }

void MessageStore::reloadFromSession(const Session& session) {
    _toolManager->permissionGate()->forgetSessionGrants();
    _chatStore->reloadFromSession(session);
}

void MessageStore::setVFSContext(std::shared_ptr<VFSContext> context) {
    _toolManager->setVFSContext(std::move(context));
}

void MessageStore::setToolMetadataListener(ExecutionStore::ToolMetadataListener listener) {
    _executionStore->toolMetadataListener = std::move(listener);
}

void MessageStore::_startSessionContext() {
    // "Allow for this session" ends with the session.
    _toolManager->permissionGate()->forgetSessionGrants();
    if (_sessionContext) _sessionContext->dispose();
    _sessionContext.reset();
    if (!_locator.isRegistered<ActivationContextFactory>()) {
        _toolManager->setRootActivationContext(nullptr);
        return;
    }
    _sessionContext = _locator.get<ActivationContextFactory>()->create(
        QStringLiteral("session-%1").arg(framework::Clock::nowMs()));
    _toolManager->setRootActivationContext(_sessionContext);
}

}  // namespace velmora
