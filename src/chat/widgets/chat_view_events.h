#pragma once

#include <optional>
#include <variant>

#include "framework/core/json/json.h"
#include "models/nodes/message_node_data.h"

namespace chat {

enum class ChatIncomingSource { chat };
enum class ChatIncomingKind { invalid, tableInfo, vectorLoader, redirect, message };

// One frame of the chat topic, classified by its command.
struct ChatIncomingEvent {
    ChatIncomingSource source = ChatIncomingSource::chat;
    ChatIncomingKind kind = ChatIncomingKind::invalid;
    int command = 0;
    framework::Json data;
    std::optional<qint64> messageType;

    // Not a non-empty object: invalid; 194 redirect, 11152 table info, 11182 vector loader;
    // any other command a message, with "type" read when it is a number (truncated).
    static ChatIncomingEvent from(int command, const framework::Json& data);
};

struct ChatEffectSetKeyIdAndLoadMessages {
    qint64 chatId = -1;
};
struct ChatEffectUpdateVectorLoader {
    models::VectorLoaderData info;
};
struct ChatEffectNavigateBack {};
struct ChatEffectProcessIncomingEvent {
    ChatIncomingEvent event;
};
using ChatEffect = std::variant<ChatEffectSetKeyIdAndLoadMessages, ChatEffectUpdateVectorLoader,
                                ChatEffectNavigateBack, ChatEffectProcessIncomingEvent>;

// What a frame does, if anything: a table info sets the history key (only while it is -1) and
// loads; a vector loader replaces the loader; a redirect goes back only with "navigateBack" true;
// a message is processed only with a readable type (the effect takes the event's payload over).
// Throws JsonTypeError for a frame its class refuses. Pure.
std::optional<ChatEffect> reduceIncomingEvent(ChatIncomingEvent event, qint64 keyId);

}  // namespace chat
