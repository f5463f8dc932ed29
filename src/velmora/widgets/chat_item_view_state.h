#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace velmora {

// The view state of one item of the chat list that outlives the widget showing it: the host
// keeps one per item key (a message id, "tool_group_" + the first message id, "todo_group") and
// hands it to the leaf it binds, so a recycled or re-bound leaf shows the item as the user left
// it. Leaves write it as the user acts and never keep a copy. Plain data; UI thread.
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
};

}  // namespace velmora
