#include "velmora/core/session/session_message.h"

#include "velmora/records/local_date_time.h"

namespace velmora {

using framework::Json;

Json SessionMessage::toJson() const {
    Json j{{"id", id},
           {"role", role},
           {"content", content},
           {"timestamp", toIsoLocal(timestamp)},
           {"isStreaming", isStreaming}};
    if (toolCalls && !toolCalls->isEmpty()) j["toolCalls"] = *toolCalls;
    if (toolCallId && !toolCallId->isEmpty()) j["toolCallId"] = *toolCallId;
    if (parts && !parts->isEmpty()) j["parts"] = *parts;
    if (reasoningContent && !reasoningContent->isEmpty()) j["reasoningContent"] = *reasoningContent;
    if (isThinking) j["isThinking"] = true;
    if (metadata && !metadata->empty()) j["metadata"] = *metadata;
    return j;
}

QString SessionMessage::toString() const {
    return QStringLiteral("SessionMessage(id: %1, role: %2, content: %3...)")
        .arg(id, role, content.left(50));
}

}  // namespace velmora
