#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// One entry of a chat transcript. A message is never changed in place: the chat store replaces
// it by a copy. Its fields are those of the stored session message, copied one to one.
struct ChatMessage {
    QString id;
    QString role;  // "user", "assistant", "system" or "tool"
    QString content;
    QDateTime timestamp;  // local time
    bool isStreaming = false;
    // Tool calls in OpenAI function-call form, {"id", "type": "function", "function": {"name",
    // "arguments"}}; arguments restored from storage may be an object instead of a text.
    std::optional<QList<framework::Json>> toolCalls;
    std::optional<QString> toolCallId;
    std::optional<framework::Json> metadata;  // an object
    std::optional<QList<framework::Json>> parts;
    std::optional<QString> reasoningContent;
    bool isThinking = false;
    // Why the message is not stored yet (a full disk, say), while it waits for a retry; shown in
    // the chat, never stored.
    std::optional<QString> saveFailure;

    // What copyWith replaces besides the content; an absent entry keeps the old value, so a
    // copy never clears metadata, tool calls or reasoning back to none.
    struct Changes {
        std::optional<bool> isStreaming;
        std::optional<framework::Json> metadata;
        std::optional<QList<framework::Json>> toolCalls;
        std::optional<QString> reasoningContent;
        std::optional<bool> isThinking;
    };

    // A copy with `content` and the given changes; id, role, timestamp, toolCallId and parts are
    // always kept.
    ChatMessage copyWith(const QString& content, Changes changes = {}) const;
    // True when the reasoning text is present and not empty.
    bool hasReasoning() const;

    bool operator==(const ChatMessage&) const = default;
};

}  // namespace velmora
