#include "velmora/widgets/tool_cards/tool_message_timeline_card.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "framework/platform/service_locator.h"
#include "velmora/records/tool_call_record.h"
#include "velmora/stores/chat_store.h"
#include "velmora/widgets/common/chat_item_view_state.h"
#include "velmora/widgets/tool_cards/tool_call_index.h"

namespace {

using framework::Json;
using velmora::ChatItemViewState;
using velmora::ChatMessage;
using velmora::ToolCallRecord;
using velmora::ToolMessageTimelineCard;

ChatMessage tool(const QString& id, const QString& content, std::optional<QString> callId = {},
                 std::optional<Json> metadata = {}) {
    ChatMessage m;
    m.id = id;
    m.role = QStringLiteral("tool");
    m.content = content;
    m.toolCallId = callId;
    m.metadata = metadata;
    return m;
}

ToolCallRecord record(const QString& id, const QString& name, const Json& input, bool success) {
    ToolCallRecord r;
    r.id = id;
    r.toolName = name;
    r.input = input;
    r.isSuccess = success;
    return r;
}

class TimelineCardTest : public ::testing::Test {
protected:
    framework::ServiceLocator locator;
    velmora::ChatStore store{locator};
    velmora::ToolCallIndex calls{store};
    ToolMessageTimelineCard card;

    void show(const QList<ChatMessage>& messages, const ChatItemViewState& state = {}) {
        card.bind(messages, calls, state);
        card.resize(720, card.heightForWidth(720));
        card.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    }
    QString text(const QString& name) const {
        QLabel* l = card.findChild<QLabel*>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }
    QList<QWidget*> steps() const {
        QList<QWidget*> out;
        for (QWidget* w : card.findChildren<QWidget*>(QStringLiteral("timelineStep")))
            if (w->isVisibleTo(&card)) out << w;
        return out;
    }
    QStringList stepTexts(int index, const QString& name) const {
        QStringList out;
        for (QLabel* l : steps().value(index)->findChildren<QLabel*>(name))
            if (l->isVisibleTo(&card)) out << l->text();
        return out;
    }
};

TEST_F(TimelineCardTest, CountsFailuresFromRecordsOrTheirFallbacks) {
    show({tool("t1", QStringLiteral("No files found matching pattern: *.md")),
          tool("t2", QStringLiteral("Tool grep failed: bad pattern")),
          tool("t3", QStringLiteral("done"), std::nullopt, Json{{"toolName", "read_file"}})});
    EXPECT_EQ(text("timelineCount"), QStringLiteral("3 个步骤 · 1 项需调整"));
    EXPECT_EQ(text("timelineToggle"), QStringLiteral("收起执行步骤"));
    ASSERT_EQ(steps().size(), 3);
    EXPECT_EQ(stepTexts(1, "stepName"), QStringList{QStringLiteral("搜索内容")});

    // A record that succeeded wins over a content that looks like a failure.
    store.addToolCallRecord(record("c1", "grep", Json{{"pattern", "x"}}, true));
    show({tool("t4", QStringLiteral("Tool grep failed: no"), QStringLiteral("c1"))});
    EXPECT_EQ(text("timelineCount"), QStringLiteral("1 个步骤"));
}

TEST_F(TimelineCardTest, SkillAndTaskStepsShowBadgesAndOthersTheirSummary) {
    store.addToolCallRecord(record("s1", "skill", Json::object(), true));
    store.addToolCallRecord(record(
        "k1", "task", Json{{"subagent_type", "explorer"}, {"prompt", "find the files"}}, true));
    store.addToolCallRecord(record("k2", "task", Json{{"prompt", "only a prompt"}}, true));
    store.addToolCallRecord(record("e1", "write_file", Json{{"path", "a.md"}}, true));
    show({tool("m1", QStringLiteral("loaded"), QStringLiteral("s1")),
          tool("m2", QStringLiteral("sub result"), QStringLiteral("k1")),
          tool("m3", QStringLiteral("sub result"), QStringLiteral("k2")),
          tool("m4", QString(), QStringLiteral("e1"))});
    EXPECT_EQ(stepTexts(0, "skillChip"), QStringList{QStringLiteral("未知技能")});
    EXPECT_EQ(stepTexts(1, "taskChip"), QStringList{QStringLiteral("explorer")});
    EXPECT_EQ(stepTexts(1, "taskPrompt").size(), 1);
    EXPECT_EQ(stepTexts(2, "taskPrompt").size(), 0);
    EXPECT_EQ(stepTexts(2, "taskChip").size(), 1);
    // Task steps never have a result line; an empty summary has none either.
    EXPECT_TRUE(stepTexts(1, "stepSummary").isEmpty());
    EXPECT_TRUE(stepTexts(3, "stepSummary").isEmpty());
}

TEST_F(TimelineCardTest, BuiltInToolStepsSummariseInChineseAndKeepTheToolsTextInTheirDetails) {
    const QString output = QStringLiteral("Found 2 files matching pattern: *.md\nSearch path: .");
    store.addToolCallRecord(record("g1", "glob", Json{{"pattern", "*.md"}}, true));
    show({tool("m1", output, QStringLiteral("g1"))});
    EXPECT_EQ(stepTexts(0, "stepSummary"),
              QStringList{QStringLiteral("找到 2 个匹配 *.md 的文件")});
    QTest::mouseClick(steps().value(0), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(card.findChild<QLabel*>("stepDetails")->text().endsWith(output));
}

TEST_F(TimelineCardTest, TogglesKeepTheirStateAcrossRecyclingAndAGrowingGroupKeepsItsRows) {
    store.addToolCallRecord(record("c1", "read_file", Json{{"path", "a.md"}}, true));
    const QList<ChatMessage> one{
        tool("t1", QStringLiteral("<file path=\"a.md\">x</file>"), QStringLiteral("c1"))};
    show(one);
    QWidget* first = steps().value(0);
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(card.findChild<QLabel*>("stepDetails")->isVisibleTo(&card));
    EXPECT_TRUE(
        card.findChild<QLabel*>("stepDetails")
            ->text()
            .startsWith(QStringLiteral("调用参数\n{\n  \"path\": \"a.md\"\n}\n\n返回内容\n")));

    QList<ChatMessage> grown = one;
    grown << tool("t2", QStringLiteral("ok"));
    card.bind(grown, calls, {});
    EXPECT_EQ(steps().value(0), first);
    EXPECT_EQ(steps().size(), 2);

    QTest::mouseClick(card.findChild<QWidget*>("timelineHeader"), Qt::LeftButton);
    EXPECT_TRUE(steps().isEmpty());
    EXPECT_EQ(text("timelineToggle"), QStringLiteral("展开执行步骤"));
    // Collapsed, the card keeps its header: the list gives it that height, not none.
    EXPECT_GT(card.heightForWidth(720),
              card.findChild<QWidget*>("timelineHeader")->sizeHint().height());
    EXPECT_EQ(text("timelineCount"), QStringLiteral("2 个步骤"));

    const ChatItemViewState kept = card.viewState();
    card.reset();
    show({tool("x1", QStringLiteral("other"))});
    EXPECT_EQ(steps().size(), 1);
    card.reset();
    show(grown, kept);
    EXPECT_TRUE(steps().isEmpty());
    EXPECT_EQ(ChatItemViewState::fromVariantHash(kept.toVariantHash()), kept);
}

// A keyboard user reaches the header and every step, in reading order, also a step that came
// after the card was shown, and Enter or Space does what a click does.
TEST_F(TimelineCardTest, TheKeyboardReachesTheHeaderAndEveryStepAndTogglesThem) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* shown = new ToolMessageTimelineCard(&window);
    column->addWidget(before);
    column->addWidget(shown);
    auto* after = new QLineEdit(&window);
    column->addWidget(after);
    const QList<ChatMessage> one{tool("t1", QStringLiteral("ok"))};
    shown->bind(one, calls, {});
    window.resize(720, 400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QList<ChatMessage> grown = one;
    grown << tool("t2", QStringLiteral("ok too"));
    shown->bind(grown, calls, {});

    auto* header = shown->findChild<QWidget*>(QStringLiteral("timelineHeader"));
    const QList<QWidget*> rows = shown->findChildren<QWidget*>(QStringLiteral("timelineStep"));
    ASSERT_EQ(rows.size(), 2);
    before->setFocus();
    for (QWidget* next : {header, rows[0], rows[1], static_cast<QWidget*>(after)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }

    rows[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rows[0], Qt::Key_Space);
    EXPECT_TRUE(rows[0]->findChild<QLabel*>("stepDetails")->isVisibleTo(shown));
    QTest::keyClick(rows[0], Qt::Key_Return);
    EXPECT_FALSE(rows[0]->findChild<QLabel*>("stepDetails")->isVisibleTo(shown));

    header->setFocus(Qt::TabFocusReason);
    QTest::keyClick(header, Qt::Key_Return);
    EXPECT_EQ(shown->findChild<QLabel*>("timelineToggle")->text(), QStringLiteral("展开执行步骤"));
    EXPECT_FALSE(rows[0]->isVisibleTo(shown));
    QTest::keyClick(header, Qt::Key_Space);
    EXPECT_EQ(shown->findChild<QLabel*>("timelineToggle")->text(), QStringLiteral("收起执行步骤"));
    EXPECT_TRUE(rows[1]->isVisibleTo(shown));
}

TEST_F(TimelineCardTest, TheIndexFollowsTheHistory) {
    EXPECT_EQ(calls.find("t1", "c1"), nullptr);
    store.addToolCallRecord(record("c1", "grep", Json::object(), false));
    store.addToolCallRecord(record("c1", "glob", Json::object(), true));
    ASSERT_NE(calls.find("t1", "c1"), nullptr);
    EXPECT_EQ(calls.find("t1", "c1")->toolName, QStringLiteral("grep"))
        << "records naming no message: the first of the id";
    store.clearMessages();
    EXPECT_EQ(calls.find("t1", "c1"), nullptr);
}

// A server that reuses a call id in a later turn: each step shows its own call's name and
// outcome, not the earlier one's.
TEST_F(TimelineCardTest, AReusedCallIdShowsEachMessagesOwnRecord) {
    ToolCallRecord first = record("call_1", "grep", Json{{"pattern", "x"}}, false);
    first.messageId = QStringLiteral("t1");
    first.error = QStringLiteral("bad pattern");
    ToolCallRecord second = record("call_1", "read_file", Json{{"path", "a.md"}}, true);
    second.messageId = QStringLiteral("t2");
    store.addToolCallRecord(first);
    store.addToolCallRecord(second);
    EXPECT_EQ(calls.find("t2", "call_1")->toolName, QStringLiteral("read_file"));
    EXPECT_EQ(calls.find("t1", "call_1")->toolName, QStringLiteral("grep"));
    EXPECT_EQ(calls.find("t3", "call_1"), nullptr);
    show({tool("t2", QStringLiteral("内容"), QStringLiteral("call_1"))});
    EXPECT_EQ(stepTexts(0, "stepName"), QStringList{QStringLiteral("读取文件")});
    EXPECT_EQ(text("timelineCount"), QStringLiteral("1 个步骤"));
}

}  // namespace
