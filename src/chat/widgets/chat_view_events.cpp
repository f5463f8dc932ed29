#include "chat/widgets/chat_view_events.h"

#include <utility>

#include "chat/widgets/state/chat_conversation_core.h"
#include "framework/data/network/gateway_protocol.h"
#include "models/messages/dataflow_messages.h"
#include "models/messages/table_info_message.h"
#include "models/messages/text_card_message.h"

namespace chat {

ChatIncomingEvent ChatIncomingEvent::from(int command, const framework::Json& data) {
    ChatIncomingEvent event;
    event.command = command;
    if (!data.is_object() || data.empty()) return event;
    event.data = data;
    switch (command) {
        case framework::gateway::kRedirectCmd:
            event.kind = ChatIncomingKind::redirect;
            break;
        case framework::gateway::kNoPerChatEventCmd:
            event.kind = ChatIncomingKind::tableInfo;
            break;
        case framework::gateway::kVectorLoaderCmd:
            event.kind = ChatIncomingKind::vectorLoader;
            break;
        default:
            event.kind = ChatIncomingKind::message;
            event.messageType = chat_conversation_core::readMessageType(data);
            break;
    }
    return event;
}

std::optional<ChatEffect> reduceIncomingEvent(ChatIncomingEvent event, qint64 keyId) {
    switch (event.kind) {
        case ChatIncomingKind::invalid:
            return std::nullopt;
        case ChatIncomingKind::tableInfo:
            if (keyId != -1) return std::nullopt;
            return ChatEffectSetKeyIdAndLoadMessages{
                models::TableInfoMessage::fromJson(event.data).chatId};
        case ChatIncomingKind::vectorLoader:
            return ChatEffectUpdateVectorLoader{
                models::VectorLoaderMessage::fromJson(event.data).info};
        case ChatIncomingKind::redirect:
            if (!models::RedirectActionMessage::fromJson(event.data).navigateBack)
                return std::nullopt;
            return ChatEffectNavigateBack{};
        case ChatIncomingKind::message:
            if (!event.messageType) return std::nullopt;
            return ChatEffectProcessIncomingEvent{std::move(event)};
    }
    return std::nullopt;
}

}  // namespace chat
