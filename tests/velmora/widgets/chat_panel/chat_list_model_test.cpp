#include "velmora/widgets/chat_panel/chat_list_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>

#include "framework/platform/service_locator.h"
#include "framework/platform/virtual_list_view.h"
#include "support/run_task.h"
#include "velmora/records/chat_message.h"
#include "velmora/stores/chat_store.h"
#include "velmora/widgets/chat_panel/chat_frame_coalescer.h"
#include "velmora/widgets/chat_panel/chat_list_diff.h"
#include "velmora/widgets/chat_panel/chat_message_tools.h"
#include "velmora/widgets/chat_panel/chat_panel_detail.h"

namespace {

using framework::Json;
using framework::VirtualListView;
using velmora::ChatFrame;
using velmora::ChatFrameCoalescer;
using velmora::ChatListModel;
using velmora::ChatMessage;
using velmora::ChatStore;

ChatMessage chatMessage(const QString& id, const QString& role, const QString& content = {}) {
    ChatMessage m;
    m.id = id;
    m.role = role;
    m.content = content;
    return m;
}

ChatMessage toolRow(const QString& id, const QString& content = QStringLiteral("done")) {
    return chatMessage(id, QStringLiteral("tool"), content);
}

// The keys a full recomputation by the filtering and grouping rules gives.
QStringList expectedKeys(const ChatStore& store) {
    QList<ChatMessage> renderable;
    for (const ChatMessage& m : store.messages()) {
        if (velmora::isRenderableChatMessage(m)) renderable.append(m);
    }
    QStringList keys;
    for (const velmora::ChatListItem& item : velmora::_groupToolMessages(renderable)) {
        if (const auto* single = std::get_if<velmora::SingleMessage>(&item)) {
            keys << single->messageId;
        } else if (const auto* group = std::get_if<velmora::ToolGroup>(&item)) {
            keys << ChatListModel::toolGroupKey(group->messageIds.first());
        } else {
            keys << ChatListModel::kTodoKey;
        }
    }
    return keys;
}

QStringList keysOf(const QAbstractItemModel& model) {
    QStringList keys;
    for (int r = 0; r < model.rowCount(); ++r) {
        keys << model.index(r, 0).data(VirtualListView::KeyRole).toString();
    }
    return keys;
}

// A copy of the keys kept only through the model's row signals, so the signals alone must
// reproduce the items.
class SignalMirror {
public:
    explicit SignalMirror(QAbstractItemModel& model) {
        QObject::connect(
            &model, &QAbstractItemModel::rowsInserted, &model,
            [this, &model](const QModelIndex&, int first, int last) {
                for (int r = first; r <= last; ++r) {
                    keys.insert(r, model.index(r, 0).data(VirtualListView::KeyRole).toString());
                }
            });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model,
                         [this](const QModelIndex&, int first, int last) {
                             keys.remove(first, last - first + 1);
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &model,
                         [this, &model] { keys = keysOf(model); });
    }
    QStringList keys;
};

class ChatListModelTest : public ::testing::Test {
protected:
    ChatListModelTest() { connect(); }
    void connect() {
        QObject::connect(&coalescer, &ChatFrameCoalescer::frame, &model,
                         [this](const ChatFrame& frame) { model.update(frame.list); });
    }
    framework::ServiceLocator locator;
    ChatStore store{locator};
    ChatListModel model{store};
    ChatFrameCoalescer coalescer{store, nullptr};
};

TEST(KeyedListDiffTest, KeepsTheLongestRunInOrder) {
    struct Case {
        QStringList from;
        QStringList to;
        QList<int> removed;
        QList<int> inserted;
    } cases[] = {
        {{}, {"a", "b"}, {}, {0, 1}},
        {{"a", "b", "c"}, {"a", "c"}, {1}, {}},
        {{"a", "b"}, {"a", "b", "c", "d"}, {}, {2, 3}},
        {{"a", "b", "c"}, {"a", "x", "c"}, {1}, {1}},
        // One row moving costs one removal and one insertion, not a rebuild.
        {{"t", "a", "b", "c"}, {"a", "b", "t", "c"}, {0}, {2}},
        {{"a", "b"}, {}, {0, 1}, {}},
    };
    for (const Case& c : cases) {
        const velmora::KeyedListDiff diff = velmora::diffKeyedLists(c.from, c.to);
        EXPECT_EQ(diff.removed, c.removed) << c.from.join(',').toStdString();
        EXPECT_EQ(diff.inserted, c.inserted) << c.to.join(',').toStdString();
    }
}

// Random appends, streamed growth, tool calls arriving, removals and resets, a frame every few
// operations: the items always equal a full recomputation, and the row signals reproduce them.
TEST_F(ChatListModelTest, ItemsEqualAFullRecomputationAfterRandomOperations) {
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    SignalMirror mirror(model);
    QRandomGenerator random(11);
    int next = 0;
    const QStringList todoTexts = {QStringLiteral("Added todo item: a"),
                                   QStringLiteral("Todo List (1)"), QStringLiteral("ordinary")};
    for (int step = 0; step < 600; ++step) {
        const int op = random.bounded(10);
        const QString id = QString::number(next);
        const auto& messages = store.messages();
        if (op <= 3 || messages.isEmpty()) {
            const int role = random.bounded(4);
            if (role == 0) store.addMessage(chatMessage(id, "user", "q"));
            if (role == 1)
                store.addMessage(chatMessage(id, "assistant", random.bounded(2) ? "" : "a"));
            if (role == 2) store.addMessage(toolRow(id, todoTexts[random.bounded(3)]));
            if (role == 3) store.addMessage(toolRow(id, random.bounded(4) ? "out" : ""));
            ++next;
        } else if (op <= 5) {
            const QString target = messages[random.bounded(messages.size())].id;
            store.appendStreamingDelta(target, QStringLiteral("x"), {}, std::nullopt);
        } else if (op == 6) {
            const QString target = messages[random.bounded(messages.size())].id;
            store.finalizeAssistantMessageWithToolCall(target, "call" + target, "glob", "{}", {});
        } else if (op <= 8) {
            store.removeMessageById(messages[random.bounded(messages.size())].id);
        } else if (random.bounded(6) == 0) {
            QList<ChatMessage> kept = messages.mid(0, messages.size() / 2);
            store.replaceHistory(kept);
        }
        if (random.bounded(3) == 0) coalescer.flush();
        if (step % 7 == 0) {
            coalescer.flush();
            ASSERT_EQ(keysOf(model), expectedKeys(store)) << "step " << step;
            ASSERT_EQ(mirror.keys, keysOf(model)) << "step " << step;
        }
    }
}

TEST_F(ChatListModelTest, ManyDeltasInOneFrameAreOneUpdateOfOneRow) {
    store.addMessage(chatMessage("u", "user", "问题"));
    ChatMessage answer = chatMessage("a", "assistant");
    answer.isStreaming = true;
    store.addMessage(answer);
    coalescer.flush();
    const quint64 userRevision = model.index(0).data(VirtualListView::RevisionRole).toULongLong();
    const quint64 before = model.index(1).data(VirtualListView::RevisionRole).toULongLong();

    QSignalSpy frames(&coalescer, &ChatFrameCoalescer::frame);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    for (int i = 0; i < 1000; ++i) store.appendStreamingDelta("a", "字", {}, std::nullopt);
    ASSERT_TRUE(testing_support::waitUntil([&] { return frames.size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(frames.size(), 1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().first().value<QModelIndex>().row(), 1);
    EXPECT_TRUE(inserted.isEmpty());
    EXPECT_TRUE(removed.isEmpty());
    EXPECT_NE(model.index(1).data(VirtualListView::RevisionRole).toULongLong(), before);
    EXPECT_EQ(model.index(0).data(VirtualListView::RevisionRole).toULongLong(), userRevision);
    // Nothing is pending once the frame ran.
    EXPECT_FALSE(coalescer.isPending());
}

// Changes that keep coming faster than a frame still give frames: a clock, not a debounce.
TEST_F(ChatListModelTest, ASteadyStreamStillGivesFrames) {
    store.addMessage(chatMessage("a", "assistant", "x"));
    coalescer.flush();
    QSignalSpy frames(&coalescer, &ChatFrameCoalescer::frame);
    QTimer feed;
    QObject::connect(&feed, &QTimer::timeout, &store,
                     [&] { store.appendStreamingDelta("a", "y", {}, std::nullopt); });
    feed.start(4);
    ASSERT_TRUE(testing_support::waitUntil([&] { return frames.size() >= 3; }));
    feed.stop();
}

// A streamed answer's growth is drawn at most once per stream frame; a message that comes is not
// held back by it.
TEST_F(ChatListModelTest, GrowthWaitsForTheStreamFrameAndANewMessageDoesNot) {
    using framework::StreamFrameClock;
    store.addMessage(chatMessage("a", "assistant", "x"));
    coalescer.flush();
    store.appendStreamingDelta("a", "y", {}, std::nullopt);
    EXPECT_LE(coalescer.clock().dueIn(), StreamFrameClock::kFrameMs);
    coalescer.flush();
    QElapsedTimer sinceDrawn;
    sinceDrawn.start();
    store.appendStreamingDelta("a", "z", {}, std::nullopt);
    EXPECT_GE(coalescer.clock().dueIn(),
              StreamFrameClock::kStreamFrameMs - int(sinceDrawn.elapsed()) - 1);
    store.addMessage(chatMessage("u", "user", "下一个问题"));
    EXPECT_LE(coalescer.clock().dueIn(), StreamFrameClock::kFrameMs);
    std::optional<QSet<QString>> drawn;
    QObject::connect(&coalescer, &ChatFrameCoalescer::frame, &coalescer,
                     [&](const velmora::ChatFrame& f) { drawn = f.list.messages; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return drawn.has_value(); }));
    EXPECT_EQ(*drawn, (QSet<QString>{"a", "u"}));
}

// A streaming placeholder without text that turns into a tool call leaves the list, and the
// two tool runs around it become one group under the first run's key.
TEST_F(ChatListModelTest, AToolCallMergesTheRunsAroundTheAnswer) {
    store.addMessage(chatMessage("u", "user", "查一下"));
    store.addMessage(toolRow("t1"));
    ChatMessage placeholder = chatMessage("a", "assistant");
    placeholder.isStreaming = true;
    store.addMessage(placeholder);
    store.addMessage(toolRow("t2"));
    store.addMessage(chatMessage("b", "assistant", "好了"));
    coalescer.flush();
    ASSERT_EQ(keysOf(model), (QStringList{"u", "tool_group_t1", "a", "tool_group_t2", "b"}));
    const quint64 bRevision = model.index(4).data(VirtualListView::RevisionRole).toULongLong();

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    store.finalizeAssistantMessageWithToolCall("a", "c1", "glob", "{}", {});
    coalescer.flush();
    EXPECT_EQ(keysOf(model), (QStringList{"u", "tool_group_t1", "b"}));
    EXPECT_EQ(model.items()[1].messageIds, (QList<QString>{"t1", "t2"}));
    EXPECT_EQ(removed.size(), 1);  // the answer and the second group, one run of rows
    EXPECT_TRUE(inserted.isEmpty());
    ASSERT_EQ(changed.size(), 1);  // the group that grew
    EXPECT_EQ(changed.first().first().value<QModelIndex>().row(), 1);
    EXPECT_EQ(model.index(2).data(VirtualListView::RevisionRole).toULongLong(), bRevision);
}

TEST_F(ChatListModelTest, TheTodoCardKeepsOneKeyWhereverItStands) {
    store.addMessage(toolRow("t1"));
    store.addMessage(chatMessage("u", "user", "下一步"));
    store.addMessage(toolRow("t2", "Added todo item: 写报告"));
    coalescer.flush();
    EXPECT_EQ(keysOf(model), (QStringList{"tool_group_t1", "u", "todo_group"}));
    store.addMessage(chatMessage("u2", "user", "再来"));
    coalescer.flush();
    EXPECT_EQ(model.rowOfKey("todo_group"), 2);
    EXPECT_EQ(model.rowOfMessage("u2"), 3);
    const quint64 before = model.items()[2].revision;
    coalescer.setTodoListStore(nullptr);
    model.update({.todos = true});
    EXPECT_NE(model.items()[2].revision, before);

    // The next answer uses the todo tools too: the one card moves down to it.
    store.addMessage(toolRow("t3", "Updated todo item: 写报告"));
    store.addMessage(chatMessage("a3", "assistant", "已更新"));
    coalescer.flush();
    EXPECT_EQ(keysOf(model), (QStringList{"tool_group_t1", "u", "u2", "todo_group", "a3"}));
}

TEST_F(ChatListModelTest, AResetReplacesTheItemsAndForgetsOldRenderability) {
    store.addMessage(chatMessage("a", "assistant", "旧"));
    coalescer.flush();
    ChatMessage hidden = chatMessage("a", "assistant", "旧");
    hidden.metadata = Json{{"hiddenFromChat", true}};
    store.replaceHistory({hidden, chatMessage("u", "user", "新")});
    coalescer.flush();
    EXPECT_EQ(keysOf(model), (QStringList{"u"}));
}

}  // namespace
