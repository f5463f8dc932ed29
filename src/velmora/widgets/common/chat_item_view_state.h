#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantHash>

namespace velmora {

// The view state of one item of the chat list that outlives the widget showing it: the host
// keeps one per item key (a message id, "tool_group_" + the first message id, "todo_group"),
// hands it to the leaf it binds and takes the leaf's back (viewState()) when it releases the
// leaf, so a recycled leaf shows the item as the user left it. A leaf bound again to the item it
// shows keeps its own, newer state. Plain data; UI thread.
struct ChatItemViewState {
    // Tool-call timeline: the steps are shown (the card starts expanded), and the message ids
    // whose technical details are open.
    bool timelineExpanded = true;
    QSet<QString> expandedDetailIds;
    // Chat bubble: the finished reasoning tile is open.
    bool reasoningExpanded = false;
    // Output blocks, by the block's index in its envelope: an editable field's edited text and a
    // table's sideways scroll offset in pixels.
    QHash<int, QString> fieldTexts;
    QHash<int, int> tableOffsets;

    // The state as the host's keyed side map holds it, and back; keys that are absent or of
    // another type keep the defaults.
    static ChatItemViewState fromVariantHash(const QVariantHash& hash);
    QVariantHash toVariantHash() const;

    bool operator==(const ChatItemViewState&) const = default;
};

}  // namespace velmora
