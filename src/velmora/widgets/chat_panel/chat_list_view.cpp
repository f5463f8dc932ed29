#include "velmora/widgets/chat_panel/chat_list_view.h"

#include <QModelIndex>
#include <QWidget>
#include <utility>

#include "velmora/stores/chat_store.h"
#include "velmora/widgets/chat_panel/chat_frame_coalescer.h"

namespace velmora {

namespace {

// The kind a pooled widget was created for.
constexpr char kKindProperty[] = "chatListKind";

}  // namespace

ChatListView::ChatListView(ChatStore& store, ChatItemBinders binders, QWidget* parent)
    : VirtualListView(parent), _store(store), _model(store), _binders(std::move(binders)) {
    setDelegate(this);
    setModel(&_model);
    follower().setFollowing(true);
}

void ChatListView::applyFrame(const ChatFrame& frame) {
    _model.update(frame.list);
    const QList<ChatMessage>& messages = _store.messages();
    // Each step moves all of the viewport's pixels once: a third of its height a step keeps the
    // streamed text in view and costs few such moves.
    const bool streaming = !messages.isEmpty() && messages.last().isStreaming;
    setGrowthStep(streaming ? qMax(kStreamGrowthStep, viewport()->height() / 3) : 0);
    relayout();
}

const ChatItemBinder& ChatListView::binderOf(int kind) const {
    switch (static_cast<ChatItemKind>(kind)) {
        case ChatItemKind::toolTimeline:
            return _binders.toolTimeline;
        case ChatItemKind::todoCard:
            return _binders.todoCard;
        case ChatItemKind::bubble:
            break;
    }
    return _binders.bubble;
}

QWidget* ChatListView::createWidget(int kind, QWidget* parent) {
    QWidget* widget = binderOf(kind).create(parent);
    widget->setProperty(kKindProperty, kind);
    return widget;
}

void ChatListView::bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash& state) {
    const ChatDisplayItem& item = _model.items()[index.row()];
    binderOf(static_cast<int>(item.kind)).bind(widget, item, state);
}

void ChatListView::releaseWidget(QWidget* widget, QVariantHash& state) {
    binderOf(widget->property(kKindProperty).toInt()).release(widget, state);
}

int ChatListView::estimateHeight(const QModelIndex& index, int width) const {
    return _model.estimateHeight(index.row(), width);
}

}  // namespace velmora
