#include "widgets/user/session_detail_pane.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include "framework/platform/virtual_masonry_grid.h"
#include "widgets/user/session_message_item.h"

namespace {

// A long conversation: only the messages near the view have items, and every one can be
// scrolled to, in order.
TEST(SessionDetailPaneTest, ALongConversationMakesItsItemsNearTheViewOnly) {
    models::UserSession session;
    session.title = QStringLiteral("长对话");
    QList<framework::PromptItemData> items;
    for (int i = 0; i < 400; ++i) {
        items.append({.role = i % 2 ? QStringLiteral("assistant") : QStringLiteral("user"),
                      .content = QStringLiteral("第%1条消息").arg(i)});
    }
    items.last().role = QStringLiteral("system");
    widgets::SessionDetailPane pane(session, items, false, [] {});
    pane.resize(600, 500);
    pane.show();
    framework::VirtualMasonryGrid* conversation = pane.conversation();
    ASSERT_NE(conversation, nullptr);
    conversation->relayout();
    EXPECT_EQ(conversation->itemCount(), 400);
    const QList<widgets::SessionMessageItem*> first = pane.messageItems();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_LT(first.size(), 50) << "not one item per message";
    EXPECT_EQ(first.first()->role(), QStringLiteral("user"));

    conversation->verticalScrollBar()->setValue(conversation->verticalScrollBar()->maximum());
    conversation->relayout();
    conversation->verticalScrollBar()->setValue(conversation->verticalScrollBar()->maximum());
    conversation->relayout();
    const QList<widgets::SessionMessageItem*> last = pane.messageItems();
    ASSERT_FALSE(last.isEmpty());
    EXPECT_EQ(last.last()->role(), QStringLiteral("system")) << "the conversation's end";
    EXPECT_LT(last.size(), 50);
}

}  // namespace
