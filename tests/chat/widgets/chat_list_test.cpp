// The conversation's list: entry keys, the edit script applied to the model, the scroll after
// an own message, tags, and the chat surface's empty state and bubble width.
#include "chat/widgets/chat_list.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "chat/widgets/chat.h"
#include "models/messages/text_messages.h"
#include "support/run_task.h"

namespace {

using testing_support::waitUntil;

std::shared_ptr<models::MessageBody> listText(const QString& id, qint64 author, qint64 at,
                                              const QString& content = QStringLiteral("你好")) {
    auto m = std::make_shared<models::TextMessage>();
    m->id = id;
    m->author.id = author;
    m->timestamp = at;
    m->content = content;
    return m;
}

constexpr qint64 kListMe = 7;
constexpr qint64 kListStart = 1'700'000'000'000;

TEST(ChatEntryModelTest, KeysFollowMessagesAndRepeatsAreNumbered) {
    // Oldest first: a header, two messages of one group and its spacer.
    const auto a = listText("a", 1, kListStart);
    const auto b = listText("b", 1, kListStart + 1000);
    QList<chat::ChatEntry> entries{chat::DateHeader{"today"}, chat::MessageEntry{a, true, true},
                                   chat::MessageEntry{b, false, false},
                                   chat::MessageSpacer{12, "b"}, chat::MessageEntry{b}};
    EXPECT_EQ(chat::ChatEntryModel::keysOf(entries),
              (QStringList{"date-a-100", "a-100", "b-100", "spacer-b-100", "b-100#1"}));
}

TEST(ChatEntryModelTest, UpdatesAreSingleEditsAndGroupingChangesBumpRevisions) {
    chat::ChatEntryModel model;
    const auto a = listText("a", 1, kListStart);
    const auto b = listText("b", 1, kListStart + 1000);
    model.setEntries({chat::MessageEntry{a}, chat::MessageSpacer{12, "a"}}, 24);
    const quint64 revisionOfA =
        model.index(0).data(framework::VirtualListView::RevisionRole).toULongLong();
    int inserted = 0;
    int removed = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    // b joins a's group: a now continues into b (new revision), the spacer stays under b's key.
    EXPECT_EQ(
        model.setEntries(
            {chat::MessageEntry{a, true}, chat::MessageEntry{b}, chat::MessageSpacer{12, "b"}}, 24),
        3);
    EXPECT_EQ(inserted, 2);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(model.keys(), (QStringList{"a-100", "b-100", "spacer-b-100"}));
    EXPECT_NE(model.index(0).data(framework::VirtualListView::RevisionRole).toULongLong(),
              revisionOfA);
    // A growing message keeps its row and only changes its revision.
    const quint64 before =
        model.index(1).data(framework::VirtualListView::RevisionRole).toULongLong();
    model.touchMessage("b");
    EXPECT_NE(model.index(1).data(framework::VirtualListView::RevisionRole).toULongLong(), before);
    // Past the limit the model is reset instead.
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QList<chat::ChatEntry> many;
    for (int i = 0; i < 30; ++i)
        many.append(chat::MessageEntry{listText(QString::number(i), 1, 0)});
    model.setEntries(many, 24);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.rowCount(), 30);
}

class ChatSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        chat::ChatContext context;
        context.user.id = kListMe;
        surface = std::make_unique<chat::Chat>(context);
        surface->resize(600, 500);
        surface->show();
    }
    // Newest first, as the chat view keeps them.
    QList<std::shared_ptr<models::MessageBody>> conversation(int count, qint64 author) {
        QList<std::shared_ptr<models::MessageBody>> out;
        for (int i = count - 1; i >= 0; --i)
            out.append(listText(QString::number(i), author, kListStart + i * 120'000,
                                QStringLiteral("第%1条消息，足够长以便换行。").arg(i).repeated(3)));
        return out;
    }
    std::unique_ptr<chat::Chat> surface;
};

TEST_F(ChatSurfaceTest, AnEmptyListShowsItsTextAndTheBottomGapStays) {
    EXPECT_TRUE(surface->emptyLabel()->isVisible());
    EXPECT_EQ(surface->emptyLabel()->text(), "暂无数据");
    EXPECT_FALSE(surface->list()->isVisible());
    EXPECT_EQ(chat::Chat::maxBubbleWidthFor(2000), 1000);
    EXPECT_EQ(chat::Chat::maxBubbleWidthFor(500), 390);
}

TEST_F(ChatSurfaceTest, AnOwnMessageScrollsToTheEndAndOthersGrowInWithoutJumping) {
    auto messages = conversation(40, 1);
    surface->setMessages(messages);
    chat::ChatList* list = surface->list();
    list->relayout();
    ASSERT_TRUE(waitUntil([&] { return !list->isAnimating() && !list->isScrollToEndPending(); }));
    // The user reads further up; a message of another author does not move the list.
    list->follower().setFollowing(false);
    list->verticalScrollBar()->setValue(100);
    list->relayout();
    messages.prepend(listText("other", 1, kListStart + 60 * 120'000));
    surface->setMessages(messages);
    EXPECT_FALSE(list->isScrollToEndPending());
    EXPECT_GE(list->rowOfTag("scroll-other"), 0);
    EXPECT_EQ(list->rowOfTag("scroll-missing"), -1);
    EXPECT_EQ(list->rowOfTag("unread_header"), -1);
    // An own message brings the end back after the delay.
    messages.prepend(listText("mine", kListMe, kListStart + 61 * 120'000));
    surface->setMessages(messages);
    EXPECT_TRUE(list->isScrollToEndPending());
    // Rows measured on the way grow the end; the list follows it there.
    QScrollBar* bar = list->verticalScrollBar();
    EXPECT_TRUE(waitUntil([&] {
        list->relayout();
        return !list->isScrollToEndPending() && !list->isAnimating() &&
               !list->follower().isScrollPending() && !list->follower().isAnimating() &&
               bar->value() >= bar->maximum() - 2;
    }));
    EXPECT_TRUE(list->follower().isFollowing());
    EXPECT_NE(list->liveWidget(list->entryModel().keys().at(list->rowOfTag("scroll-mine"))),
              nullptr);
}

}  // namespace
