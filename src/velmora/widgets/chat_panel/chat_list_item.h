#pragma once

#include <QList>
#include <QString>

namespace velmora {

// The kinds of rows in a chat's message list; each has its own widget pool.
enum class ChatItemKind { bubble = 0, toolTimeline = 1, todoCard = 2 };

// One row of the chat's message list, keyed so that its view state survives the items around it
// coming and going: a single message by its id, a tool group by "tool_group_" and its first
// message id, the todo card by "todo_group". `revision` changes whenever what the row shows
// does (a member message changed, the group gained or lost one, the todo list changed).
struct ChatDisplayItem {
    ChatItemKind kind = ChatItemKind::bubble;
    QString key;
    QList<QString> messageIds;  // the bubble's message, or the group's; empty for the todo card
    quint64 revision = 0;

    bool operator==(const ChatDisplayItem&) const = default;
};

}  // namespace velmora
