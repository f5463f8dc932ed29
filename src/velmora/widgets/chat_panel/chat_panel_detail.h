#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace velmora {

struct ChatMessage;

// The items of the chat panel's message list. They name their messages by id, to be resolved
// through the list they were built from, and never copy them.
struct SingleMessage {
    QString messageId;
    bool operator==(const SingleMessage&) const = default;
};
// A run of consecutive tool messages that are not todo messages, in list order (never empty).
struct ToolGroup {
    QList<QString> messageIds;
    bool operator==(const ToolGroup&) const = default;
};
// The one todo card; it moves to the latest run of todo tool messages.
struct TodoGroup {
    bool operator==(const TodoGroup&) const = default;
};
using ChatListItem = std::variant<SingleMessage, ToolGroup, TodoGroup>;

// Whether a tool message belongs to the todo tools, by its metadata ("kind" "todo", "tool"
// "todowrite" or "todoread") or by the leading words of its untrimmed content.
bool _isTodoToolMsg(const ChatMessage& message);

// The list items of the renderable messages, in one pass: each message that is not a tool
// message alone, each run of tool messages as one tool group, and the todo card once, after the
// latest run that holds a todo message.
QList<ChatListItem> _groupToolMessages(const QList<ChatMessage>& renderable);
// The same pass over messages held elsewhere (the store's own rows), copying none.
QList<ChatListItem> _groupToolMessages(const QList<const ChatMessage*>& renderable);

// An agent's accent colour from its text: every "#" dropped, "FF" put in front, read as a
// hexadecimal number whose low 32 bits are alpha, red, green and blue (six digits give an opaque
// colour, eight keep their own alpha). Absent, empty or unreadable text gives blue.
QColor _parseAgentColor(const std::optional<QString>& text);

}  // namespace velmora
