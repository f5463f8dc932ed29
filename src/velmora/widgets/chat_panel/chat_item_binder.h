#pragma once

#include <QVariantHash>
#include <functional>

class QWidget;

namespace velmora {

struct ChatDisplayItem;

// How one kind of chat list row is shown: the widget it creates for its pool, how a widget shows
// an item (with the view state kept under the item's key), and how it writes its state back and
// resets before it is reused.
struct ChatItemBinder {
    std::function<QWidget*(QWidget* parent)> create;
    std::function<void(QWidget* widget, const ChatDisplayItem& item, QVariantHash& state)> bind;
    std::function<void(QWidget* widget, QVariantHash& state)> release;
};

// One binder per kind of row.
struct ChatItemBinders {
    ChatItemBinder bubble;
    ChatItemBinder toolTimeline;
    ChatItemBinder todoCard;
};

}  // namespace velmora
