#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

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
