#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// The server copy of a chat keeps each message's metadata, parts and tool calls three levels down
// (the detail, its "messageState", the message's state); the local copy keeps them at the top of
// their own columns. A field (the metadata object, the parts or tool-call list) the JSON reader
// reads back from both nests at most kMessageFieldNesting levels, its own included.
inline constexpr int kServerMessageStateLevels = 3;
inline constexpr int kMessageFieldNesting =
    framework::json::kMaxNesting - kServerMessageStateLevels;

// One stored chat message; its fields are those of the chat message, copied one to one.
struct SessionMessage {
    QString id;
    QString role;  // "user", "assistant", "system" or "tool"
    QString content;
    QDateTime timestamp;  // local time
    bool isStreaming = false;
    std::optional<QList<framework::Json>> toolCalls;  // objects
    std::optional<QString> toolCallId;
    std::optional<QList<framework::Json>> parts;
    std::optional<QString> reasoningContent;
    bool isThinking = false;
    std::optional<framework::Json> metadata;  // an object

    // "id", "role", "content", "timestamp" and "isStreaming" always; the other keys only when
    // they hold something ("isThinking" only when true).
    framework::Json toJson() const;
    // "SessionMessage(id: …, role: …, content: <first 50 characters>...)".
    QString toString() const;

    bool operator==(const SessionMessage&) const = default;
};

}  // namespace velmora
