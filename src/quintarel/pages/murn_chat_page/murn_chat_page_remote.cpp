#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/core/event/event_type.h"
#include "quintarel/pages/murn_chat_page/murn_chat_log.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page_state.h"
#include "quintarel/pages/murn_chat_page/murn_remote_command.h"
#include "quintarel/pages/murn_chat_page/murn_sedimentation_activity.h"
#include "quintarel/services/murn_sedimentation_service.h"
#include "quintarel/stores/murn_store.h"
#include "velmora/core/eventbus/event_streams.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_history_writer.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/widgets/input/widgets/agent_selector_rules.h"

namespace quintarel {

void _MurnChatPageState::listenToRemoteCommands() {
    using Handler = QCoro::Task<> (_MurnChatPageState::*)(QVariant);
    const std::pair<QString, Handler> commands[] = {
        {framework::EventType::murnRemoteSendPrompt, &_MurnChatPageState::_onRemoteSendPrompt},
        {framework::EventType::murnRemoteRunAgent, &_MurnChatPageState::_onRemoteRunAgent},
        {framework::EventType::murnRemoteStopRun, &_MurnChatPageState::_onRemoteStopRun},
    };
    for (const auto& command : commands) {
        const QString& name = command.first;
        const Handler handler = command.second;
        const std::weak_ptr<_MurnChatPageState> weak = weak_from_this();
        const QString event = name;
        const auto handle = framework::Application::on(
            name,
            [weak, handler, event](const QVariant& argument) {
                const auto state = weak.lock();
                if (!state) return;
                state->start(((*state).*handler)(argument), event);
            },
            true);
        _remoteHandles.append({name, handle});
    }
}

QCoro::Task<> _MurnChatPageState::sendRemotePrompt(QVariantMap payload) {
    auto self = shared_from_this();
    const QString text = remotePromptText(payload);
    if (text.isEmpty()) co_return;
    // A remote prompt never supersedes a running turn.
    if (_messageStore->isTyping()) {
        murnLog().warning(QStringLiteral("MurnChat: remote prompt refused while a turn runs"));
        co_return;
    }
    auto sending = _messageStore->sendMessage(text);
    co_await sending;
}

QCoro::Task<> _MurnChatPageState::_onRemoteSendPrompt(QVariant argument) {
    auto self = shared_from_this();
    if (!_messageStore) co_return;
    const QVariantMap payload = extractRemotePayload(argument);
    if (!isCurrentRemoteMurn(payload, _murnId)) co_return;
    auto sending = sendRemotePrompt(payload);
    co_await sending;
}

QCoro::Task<> _MurnChatPageState::_onRemoteRunAgent(QVariant argument) {
    auto self = shared_from_this();
    if (!_messageStore || !_agentExecutionStore) co_return;
    const QVariantMap payload = extractRemotePayload(argument);
    if (!isCurrentRemoteMurn(payload, _murnId)) co_return;
    if (_messageStore->isTyping()) {
        murnLog().warning(QStringLiteral("MurnChat: remote run refused while a turn runs"));
        co_return;
    }
    const QString agentId = payload.value(QStringLiteral("agentId")).toString();
    if (!agentId.isEmpty()) {
        // Only what the user could pick: hidden and unknown agents are not selected remotely.
        bool offered = false;
        for (const velmora::VelmicAgent& agent : velmora::resolveAgentPickerAgents(
                 *_agentExecutionStore->agentRegistry(), _agentExecutionStore->pickerAgentIds)) {
            offered = offered || agent.id == agentId;
        }
        if (offered) {
            _agentExecutionStore->selectBuiltinAgent(agentId);
        } else {
            murnLog().warning(QStringLiteral("MurnChat: remote agent not offered, not selected: ") +
                              agentId);
        }
    }
    auto sending = sendRemotePrompt(payload);
    co_await sending;
}

QCoro::Task<> _MurnChatPageState::_onRemoteStopRun(QVariant argument) {
    auto self = shared_from_this();
    if (!_messageStore) co_return;
    const QVariantMap payload = extractRemotePayload(argument);
    if (!isCurrentRemoteMurn(payload, _murnId)) co_return;
    auto stopping = _messageStore->stopGeneration();
    co_await stopping;
}

void _MurnChatPageState::_subscribeToAgentEvents() {
    const std::weak_ptr<_MurnChatPageState> weak = weak_from_this();
    _completionSubscription = velmora::EventStreamManager::instance().agent.onComplete(
        [weak](const velmora::AgentCompleteEvent&) {
            if (const auto state = weak.lock()) {
                state->start(state->_sedimentConversation(), QStringLiteral("sedimentation"));
            }
        });
}

QCoro::Task<> _MurnChatPageState::_sedimentConversation() {
    auto self = shared_from_this();
    if (!_messageStore || !_murn) co_return;
    std::optional<QString> failure;
    try {
        const QList<velmora::ChatMessage>& messages = _messageStore->chatStore().messages();
        const velmora::ChatMessage* last = lastAssistantMessage(messages);
        if (!last) co_return;
        // One deposit per answer: completions of other chats or of subagents find nothing new.
        const std::pair<QString, qsizetype> mark{last->id, messages.size()};
        if (_lastDeposit == mark) co_return;
        _lastDeposit = mark;
        const std::optional<QString> sandboxId = _sandboxManager->activeSandboxId();
        std::optional<models::MurnActivity> activity =
            buildSedimentationActivity(_murn->name, messages, sandboxId.value_or(QString()));
        const qsizetype count = messages.size();
        // The turn's memory entry follows the rule of its messages: one that cannot be
        // written is kept, marked on the answer, and written again once writes succeed.
        std::function<QCoro::Task<>()> write;
        if (_sedimentationService) {
            write = [service = _sedimentationService, entry = *activity, murn = _murnIdInt] {
                return service->deposit(entry, murn);
            };
            murnLog().info(QStringLiteral("MurnChat: activity deposit via SedimentationService (") +
                           QString::number(count) + QStringLiteral(" messages)"));
        } else {
            write = [store = _murnStore, entry = *activity] { return store->storeActivity(entry); };
            murnLog().warning(QStringLiteral(
                "MurnChat: SedimentationService not available, using direct DB write"));
        }
        auto keeping =
            _messageStore->executionStore().historyWriter().keep(last->id, std::move(write));
        co_await keeping;
    } catch (...) {
        failure = framework::errorText(std::current_exception());
    }
    if (failure) murnLog().warning(QStringLiteral("MurnChat: sedimentation failed: ") + *failure);
}

}  // namespace quintarel
