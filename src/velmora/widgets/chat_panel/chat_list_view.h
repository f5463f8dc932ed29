#pragma once

#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "velmora/widgets/chat_panel/chat_item_binder.h"
#include "velmora/widgets/chat_panel/chat_list_model.h"

namespace velmora {

class ChatStore;
struct ChatFrame;

// The message list of a chat: a virtualised list over a ChatListModel of the store's display
// items, each kind shown through its binder. applyFrame() runs one frame of the coalescer: the
// model's update, the layout (re-measuring the rows that changed, the streaming one among
// them) and, while following, the scroll to the end, which advances a third of the viewport at a
// time while the last message streams. The store must outlive the view. UI thread
// only.
class ChatListView : public framework::VirtualListView, private framework::VirtualListDelegate {
    Q_OBJECT

public:
    ChatListView(ChatStore& store, ChatItemBinders binders, QWidget* parent = nullptr);

    ChatListModel& listModel() { return _model; }
    void applyFrame(const ChatFrame& frame);

private:
    const ChatItemBinder& binderOf(int kind) const;
    QWidget* createWidget(int kind, QWidget* parent) override;
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash& state) override;
    void releaseWidget(QWidget* widget, QVariantHash& state) override;
    int estimateHeight(const QModelIndex& index, int width) const override;

    ChatStore& _store;
    ChatListModel _model;
    ChatItemBinders _binders;
};

}  // namespace velmora
