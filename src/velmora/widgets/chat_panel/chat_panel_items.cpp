#include "velmora/widgets/chat_panel/chat_panel_items.h"

#include <QWidget>
#include <memory>

#include "velmora/stores/chat_store.h"
#include "velmora/widgets/chat_panel/chat_bubble.h"
#include "velmora/widgets/chat_panel/chat_list_item.h"
#include "velmora/widgets/common/chat_item_view_state.h"
#include "velmora/widgets/parts/attachment_view_model.h"
#include "velmora/widgets/tool_cards/todo_list_card.h"
#include "velmora/widgets/tool_cards/tool_message_timeline_card.h"

namespace velmora {

namespace {

// A leaf that changed its own height asks its parent, the list's viewport, to measure again.
template <class Leaf, class... Services>
Leaf* createLeaf(QWidget* parent, Services... services) {
    auto* leaf = new Leaf(services..., parent);
    QObject::connect(leaf, &Leaf::contentHeightChanged, leaf, [leaf] { leaf->updateGeometry(); });
    return leaf;
}

}  // namespace

ChatItemBinders chatPanelItemBinders(ChatPanelItemSources sources) {
    auto s = std::make_shared<ChatPanelItemSources>(std::move(sources));
    ChatItemBinder bubble{
        [s](QWidget* parent) {
            return createLeaf<ChatBubble>(parent, s->scenarioRenderer, s->previewOpener);
        },
        [s](QWidget* w, const ChatDisplayItem& item, QVariantHash& state) {
            const ChatStore* chat = s->chatStore();
            const ChatMessage* message =
                chat ? chat->_findMessage(item.messageIds.first()) : nullptr;
            if (!message) return;
            ChatBubbleInput input{*message, message->isStreaming, s->messageStore(),
                                  s->scenarioController, s->attachmentRoots()};
            static_cast<ChatBubble*>(w)->bind(input, ChatItemViewState::fromVariantHash(state));
        },
        [](QWidget* w, QVariantHash& state) {
            auto* leaf = static_cast<ChatBubble*>(w);
            if (leaf->isBound()) state = leaf->viewState().toVariantHash();
            leaf->reset();
        },
    };
    ChatItemBinder timeline{
        [](QWidget* parent) { return createLeaf<ToolMessageTimelineCard>(parent); },
        [s](QWidget* w, const ChatDisplayItem& item, QVariantHash& state) {
            const ChatStore* chat = s->chatStore();
            const ToolCallIndex* calls = s->toolCalls();
            if (!chat || !calls) return;
            QList<ChatMessage> messages;
            for (const QString& id : item.messageIds) {
                if (const ChatMessage* m = chat->_findMessage(id)) messages.append(*m);
            }
            if (messages.isEmpty()) return;
            static_cast<ToolMessageTimelineCard*>(w)->bind(
                messages, *calls, ChatItemViewState::fromVariantHash(state));
        },
        [](QWidget* w, QVariantHash& state) {
            auto* leaf = static_cast<ToolMessageTimelineCard*>(w);
            if (leaf->isBound()) state = leaf->viewState().toVariantHash();
            leaf->reset();
        },
    };
    ChatItemBinder todo{
        [](QWidget* parent) { return createLeaf<TodoListCard>(parent); },
        [s](QWidget* w, const ChatDisplayItem&, QVariantHash&) {
            static_cast<TodoListCard*>(w)->bind(s->todoListStore());
        },
        [](QWidget* w, QVariantHash&) { static_cast<TodoListCard*>(w)->reset(); },
    };
    return {bubble, timeline, todo};
}

}  // namespace velmora
