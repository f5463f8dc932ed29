#include "velmora/widgets/chat_panel/chat_list_view.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWidget>

#include "framework/platform/service_locator.h"
#include "velmora/records/chat_message.h"
#include "velmora/stores/chat_store.h"
#include "velmora/widgets/chat_panel/chat_frame_coalescer.h"

namespace {

using velmora::ChatDisplayItem;
using velmora::ChatFrame;
using velmora::ChatFrameCoalescer;
using velmora::ChatItemBinder;
using velmora::ChatListView;
using velmora::ChatMessage;
using velmora::ChatStore;

// Rows of a fixed height per kind; the timeline grows by 200 pixels while expanded.
class Row : public QWidget {
public:
    Row(int height, QWidget* parent) : QWidget(parent), base(height) {}
    int base;
    bool expanded = false;
    QList<QString> ids;
    QSize sizeHint() const override { return {100, base + (expanded ? 200 : 0)}; }
};

ChatItemBinder binder(int height) {
    return ChatItemBinder{
        [height](QWidget* parent) { return new Row(height, parent); },
        [](QWidget* w, const ChatDisplayItem& item, QVariantHash& state) {
            auto* row = static_cast<Row*>(w);
            row->ids = item.messageIds;
            row->expanded = state.value("_expanded").toBool();
        },
        [](QWidget* w, QVariantHash& state) {
            auto* row = static_cast<Row*>(w);
            if (row->expanded) state.insert("_expanded", true);
            row->expanded = false;
            row->ids.clear();
        },
    };
}

ChatMessage listMessage(const QString& id, const QString& role) {
    ChatMessage m;
    m.id = id;
    m.role = role;
    m.content = QStringLiteral("内容");
    return m;
}

class ChatListViewTest : public ::testing::Test {
protected:
    ChatListViewTest() {
        QObject::connect(&coalescer, &ChatFrameCoalescer::frame, &view,
                         [this](const ChatFrame& f) { view.applyFrame(f); });
        for (int i = 0; i < 60; ++i) {
            store.addMessage(listMessage(QString("u%1").arg(i), "user"));
            store.addMessage(listMessage(QString("t%1").arg(i), "tool"));
        }
        coalescer.flush();
        view.follower().setFollowing(false);
        view.resize(600, 400);
        view.show();
        view.relayout();
    }
    void scrollTo(int value) {
        view.verticalScrollBar()->setValue(value);
        view.relayout();
    }

    framework::ServiceLocator locator;
    ChatStore store{locator};
    ChatListView view{store, {binder(50), binder(30), binder(80)}};
    ChatFrameCoalescer coalescer{store, nullptr};
};

TEST_F(ChatListViewTest, AnExpandedTimelineStaysExpandedAfterScrollingAwayAndRowsBeforeIt) {
    const QString key = QStringLiteral("tool_group_t10");
    view.scrollToRow(view.listModel().rowOfKey(key));
    auto* row = static_cast<Row*>(view.liveWidget(key));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ids, QList<QString>{"t10"});
    row->expanded = true;
    row->updateGeometry();
    QCoreApplication::processEvents();
    view.relayout();
    ASSERT_EQ(view.rowHeight(view.listModel().rowOfKey(key)), 230);

    scrollTo(view.verticalScrollBar()->maximum());
    ASSERT_EQ(view.liveWidget(key), nullptr);
    store.removeMessageById("u3");
    store.addMessage(listMessage("late", "user"));
    coalescer.flush();

    view.scrollToRow(view.listModel().rowOfKey(key));
    auto* again = static_cast<Row*>(view.liveWidget(key));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->expanded);
    EXPECT_EQ(view.rowHeight(view.listModel().rowOfKey(key)), 230);
}

TEST_F(ChatListViewTest, AGrowingItemAboveTheViewportDoesNotMoveWhatIsRead) {
    scrollTo(2000);
    const int firstVisible = view.rowAtOffset(view.verticalScrollBar()->value());
    const QString readKey = view.listModel().items()[firstVisible + 1].key;
    const int before = view.liveWidget(readKey)->y();
    // The row just above the viewport (live, one screen up) grows.
    const QString aboveKey = view.listModel().items()[firstVisible - 2].key;
    auto* above = static_cast<Row*>(view.liveWidget(aboveKey));
    ASSERT_NE(above, nullptr);
    above->base += 120;
    above->updateGeometry();
    QCoreApplication::processEvents();
    view.relayout();
    EXPECT_EQ(view.liveWidget(readKey)->y(), before);
}

// While the last answer streams the list's end advances in steps; the finished answer settles on
// the exact end.
TEST_F(ChatListViewTest, AStreamingAnswerAdvancesTheEndInStepsUntilItIsFinished) {
    view.follower().setFollowing(true);
    scrollTo(view.verticalScrollBar()->maximum());
    ChatMessage live = listMessage("live", "assistant");
    live.isStreaming = true;
    store.addMessage(live);
    coalescer.flush();
    EXPECT_GT(view.growthStep(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum() % view.growthStep(), 0);

    store.finalizeAssistantMessage("live", QStringLiteral("答案"), QString());
    coalescer.flush();
    EXPECT_EQ(view.growthStep(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(),
              view.contentHeight() - view.viewport()->height());
}

}  // namespace
