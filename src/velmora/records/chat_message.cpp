#include "velmora/records/chat_message.h"

#include <utility>

namespace velmora {

ChatMessage ChatMessage::copyWith(const QString& content, Changes changes) const {
    ChatMessage copy = *this;
    copy.content = content;
    if (changes.isStreaming) copy.isStreaming = *changes.isStreaming;
    if (changes.metadata) copy.metadata = std::move(changes.metadata);
    if (changes.toolCalls) copy.toolCalls = std::move(changes.toolCalls);
    if (changes.reasoningContent) copy.reasoningContent = std::move(changes.reasoningContent);
    if (changes.isThinking) copy.isThinking = *changes.isThinking;
    return copy;
}

bool ChatMessage::hasReasoning() const { return reasoningContent && !reasoningContent->isEmpty(); }

}  // namespace velmora
