#include "velmora/widgets/chat_panel/chat_panel.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/theme/app_theme.h"
#include "support/run_task.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/compact_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/support/chat_turn_fixture.h"
#include "velmora/widgets/chat_panel/chat_agent_cards.h"
#include "velmora/widgets/chat_panel/chat_list_view.h"
#include "velmora/widgets/chat_panel/chat_status_widgets.h"
#include "velmora/widgets/chat_panel/session_history_sheet.h"
#include "velmora/widgets/optimization/compact_status_bar.h"

namespace {

using testing_support::waitUntil;
using velmora::ChatPanel;
using velmora::ChatPanelOptions;
using velmora::SessionHistorySheet;

class ChatPanelTest : public velmora_testing::ChatTurnTest {
protected:
    void SetUp() override {
        ChatTurnTest::SetUp();
        storage = std::make_unique<velmora::SessionStorage>(QDir(root).filePath("sessions.db"));
        sessions = std::make_unique<velmora::SessionManager>("sandbox", *storage);
        sessions->createSession(QStringLiteral("第一次对话"));
        toastHandle = framework::Application::on(
            framework::EventType::toast, [this](const QVariant& v) { toasts << v.toString(); },
            true);
    }
    void TearDown() override {
        panel.reset();
        framework::Application::off(framework::EventType::toast, toastHandle);
        sessions.reset();
        storage.reset();
        ChatTurnTest::TearDown();
    }
    ChatPanelOptions options() {
        ChatPanelOptions o;
        o.sessionManager = sessions.get();
        o.emptyStateTitle = QStringLiteral("开始对话");
        return o;
    }
    // What the panels of these tests get: the chat's provider store.
    velmora::ChatPanelServices services() {
        velmora::ChatPanelServices s;
        s.providers = providers;
        return s;
    }
    void open(ChatPanelOptions o) {
        panel = std::make_unique<ChatPanel>(*chat, *agents, services(), std::move(o));
        panel->resize(1280, 800);
        panel->show();
        QCoreApplication::processEvents();
    }
    void add(const QString& id, const QString& role, const QString& content) {
        velmora::ChatMessage m;
        m.id = id;
        m.role = role;
        m.content = content;
        chat->chatStore().addMessage(m);
    }
    // The question on screen, if any.
    framework::ConfirmDialog* dialog() {
        for (auto* d : panel->findChildren<framework::ConfirmDialog*>()) {
            if (d->isVisible()) return d;
        }
        return nullptr;
    }

    std::unique_ptr<velmora::SessionStorage> storage;
    std::unique_ptr<velmora::SessionManager> sessions;
    std::unique_ptr<ChatPanel> panel;
    QStringList toasts;
    framework::EventBus::Handle toastHandle{};
};

// Cards only for policies of visible agents, in the policies' order, named by the policy when it
// names the agent.
TEST(ChatAgentCardsTest, CardsForThePoliciesOfVisibleAgents) {
    velmora::VelmicAgent writer;
    writer.id = QStringLiteral("writer");
    writer.name = QStringLiteral("写作助手");
    writer.color = QStringLiteral("#4CAF50");
    writer.description = QStringLiteral("写报告");
    velmora::VelmicAgent secret = writer;
    secret.id = QStringLiteral("secret");
    secret.hidden = true;
    QMap<QString, models::HarnessAgentPolicy> policies;
    for (const char* id : {"writer", "secret", "missing"}) {
        models::HarnessAgentPolicy p;
        p.agentId = QString::fromLatin1(id);
        policies.insert(p.agentId, p);
    }
    policies["writer"].agentName = QStringLiteral("报告专家");
    const auto cards =
        velmora::ChatAgentCards::cardsFor(policies, {writer, secret}, QStringLiteral("writer"));
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0].name, QStringLiteral("报告专家"));
    EXPECT_EQ(cards[0].accent.rgba(), 0xFF4CAF50);
    EXPECT_TRUE(cards[0].selected);
    EXPECT_TRUE(velmora::ChatAgentCards::cardsFor({}, {writer}, std::nullopt).isEmpty());
}

// The colour of an icon label's most opaque pixel.
QColor iconInk(const QLabel& label) {
    const QImage image = label.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QColor ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (!ink.isValid() || c.alpha() > ink.alpha()) ink = c;
        }
    }
    ink.setAlpha(255);
    return ink;
}

TEST_F(ChatPanelTest, WithoutASessionManagerThePanelShowsTheStateError) {
    ChatPanelOptions o = options();
    o.sessionManager = nullptr;
    open(std::move(o));
    EXPECT_TRUE(panel->stateErrorLabel()->isVisible());
    EXPECT_EQ(panel->stateErrorLabel()->text(), ChatPanel::kNoSessionManager);
    EXPECT_FALSE(panel->listView()->isVisible());
}

// Each service the host gives adds the part it serves; without it the part is left out.
TEST_F(ChatPanelTest, TheGivenServicesDecideTheStatusParts) {
    const auto compaction = std::make_shared<velmora::CompactStore>();
    struct Case {
        const char* name;
        bool providers;
        bool compaction;
    };
    for (const Case& c : {Case{"none", false, false}, Case{"providers", true, false},
                          Case{"compaction", false, true}, Case{"both", true, true}}) {
        velmora::ChatPanelServices given;
        if (c.providers) given.providers = providers;
        if (c.compaction) given.compaction = compaction;
        ChatPanel shown(*chat, *agents, given, options());
        EXPECT_EQ(shown.usageBar() != nullptr, c.providers) << c.name;
        auto* strip = shown.findChild<velmora::CompactStatusBar*>();
        ASSERT_EQ(strip != nullptr, c.compaction) << c.name;
        if (!strip) continue;
        // The strip follows the store it was given.
        compaction->setCompacting(true);
        EXPECT_TRUE(strip->isShowingBanner()) << c.name;
        compaction->setCompacting(false);
        EXPECT_FALSE(strip->isShowingBanner()) << c.name;
    }
}

TEST_F(ChatPanelTest, TheHeaderCountsEveryMessageAndClearFollowsThem) {
    open(options());
    EXPECT_TRUE(panel->emptyView()->isVisible());
    // No harness store: the animation and the title only.
    EXPECT_FALSE(panel->agentCards()->isVisible());
    EXPECT_FALSE(panel->clearButton()->isEnabled());
    EXPECT_EQ(panel->titleText(), QStringLiteral("第一次对话"));
    // A system message never shows, but it counts and can be cleared.
    add("s", "system", "规则");
    ASSERT_TRUE(waitUntil([&] { return panel->clearButton()->isEnabled(); }));
    EXPECT_EQ(panel->countText(), QStringLiteral("1 条消息"));
    EXPECT_TRUE(panel->emptyView()->isVisible());
    add("u", "user", "你好");
    ASSERT_TRUE(waitUntil([&] { return panel->listView()->isVisible(); }));
    EXPECT_EQ(panel->countText(), QStringLiteral("2 条消息"));

    ChatPanelOptions hidden = options();
    hidden.showHeader = false;
    ChatPanel bare(*chat, *agents, services(), std::move(hidden));
    bare.show();
    EXPECT_FALSE(bare.clearButton()->isVisible());
    EXPECT_FALSE(bare.historyButton()->isVisible());
}

TEST_F(ChatPanelTest, ClearAsksFirstAndThenEmptiesTheChat) {
    bool cleared = false;
    ChatPanelOptions o = options();
    o.onClear = [&] { cleared = true; };
    open(std::move(o));
    add("u", "user", "你好");
    ASSERT_TRUE(waitUntil([&] { return panel->clearButton()->isEnabled(); }));
    for (const bool confirm : {false, true}) {
        QTest::mouseClick(panel->clearButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
        EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("清空对话"));
        ASSERT_NE(dialog()->titleIconLabel(), nullptr) << "the delete icon tile";
        EXPECT_EQ(iconInk(*dialog()->titleIconLabel()), framework::AppTheme::tokens().kit.red);
        (confirm ? dialog()->confirmButton() : dialog()->cancelButton())->click();
        ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(chat->messages().isEmpty(), confirm);
        EXPECT_EQ(cleared, confirm);
    }
}

// A reply streams in while the list follows; scrolling up far enough stops it and shows the
// jump button, which brings the list back to the end.
TEST_F(ChatPanelTest, TheListFollowsAStreamUntilTheUserScrollsAway) {
    open(options());
    for (int i = 0; i < 40; ++i)
        add(QString("h%1").arg(i), i % 2 ? "assistant" : "user", "早先的消息");
    QList<framework::Json> chunks;
    for (int i = 0; i < 30; ++i) chunks.append(velmora_testing::contentChunk("一段流式的回答。\n"));
    chunks.append(velmora_testing::finishChunk("stop"));
    stream(chunks);
    framework::fireAndForget(chat->sendMessage(QStringLiteral("请回答")), "send");
    ASSERT_TRUE(waitUntil([&] { return !chat->isTyping() && chat->messages().size() >= 42; }));
    QScrollBar* bar = panel->listView()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] {
        return bar->maximum() > 0 && bar->value() == bar->maximum() &&
               !panel->listView()->follower().isAnimating() &&
               !panel->listView()->follower().isScrollPending();
    }));
    EXPECT_TRUE(panel->isFollowing());
    EXPECT_FALSE(panel->jumpToBottomButton()->isVisible());

    bar->setSliderPosition(bar->maximum() - 400);
    ASSERT_TRUE(waitUntil([&] { return !panel->isFollowing(); }));
    EXPECT_TRUE(panel->jumpToBottomButton()->isVisible());
    // The button lies over the list and stays where it is while the list scrolls under it.
    QToolButton* jump = panel->jumpToBottomButton();
    const QPoint placed = jump->mapTo(panel.get(), QPoint());
    bar->setValue(bar->value() - 150);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(jump->mapTo(panel.get(), QPoint()), placed);
    EXPECT_EQ(jump->parentWidget(), panel->listView()->viewport());
    QTest::mouseClick(panel->jumpToBottomButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return bar->value() == bar->maximum(); }));
    EXPECT_TRUE(panel->isFollowing());
    EXPECT_FALSE(panel->jumpToBottomButton()->isVisible());
}

// While a reply streams, a new session asks first: "取消" changes nothing, "确认切换" stops the
// generation and starts an empty session.
TEST_F(ChatPanelTest, ANewSessionWhileTypingAsksAndStopsTheGeneration) {
    open(options());
    stream({velmora_testing::contentChunk("正在")}, devserver::BodyEnd::hang);
    framework::fireAndForget(chat->sendMessage(QStringLiteral("写一篇长文")), "send");
    ASSERT_TRUE(waitUntil([&] { return chat->isTyping(); }));
    const QString before = sessions->currentSession()->id;

    for (const bool confirm : {false, true}) {
        QTest::mouseClick(panel->newSessionButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
        EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("确认切换会话"));
        ASSERT_NE(dialog()->titleIconLabel(), nullptr) << "the warning icon";
        EXPECT_EQ(iconInk(*dialog()->titleIconLabel()), framework::AppTheme::tokens().kit.orange);
        (confirm ? dialog()->confirmButton() : dialog()->cancelButton())->click();
        if (!confirm) {
            QTest::qWait(50);
            EXPECT_TRUE(chat->isTyping());
            EXPECT_EQ(sessions->currentSession()->id, before);
        }
    }
    ASSERT_TRUE(waitUntil([&] { return sessions->currentSession()->id != before; }));
    EXPECT_FALSE(chat->isTyping());
    EXPECT_TRUE(chat->messages().isEmpty());
    EXPECT_TRUE(toasts.contains(QStringLiteral("新建会话成功")));
    // The chat before the switch was kept.
    const auto stored = storage->loadSession(before);
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->messages.isEmpty());
}

// The typing indicator's chips keep their own width at the row's end whether or not a preview
// shows: a delta of white space alone hides the preview, and the elapsed chip does not stretch
// over its place.
TEST_F(ChatPanelTest, TheTypingIndicatorsChipKeepsItsWidthWithoutAPreview) {
    open(options());
    stream({velmora_testing::contentChunk("正在"), velmora_testing::contentChunk("\n\n")},
           devserver::BodyEnd::hang);
    framework::fireAndForget(chat->sendMessage(QStringLiteral("写一篇长文")), "send");
    ASSERT_TRUE(waitUntil([&] {
        return chat->executionStore().latestStreamingDelta() == QStringLiteral("\n\n") &&
               panel->typingIndicator()->isVisible();
    }));
    velmora::_TypingIndicatorWidget* typing = panel->typingIndicator();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_FALSE(typing->previewLabel()->isVisible());
    EXPECT_EQ(typing->elapsedChip()->width(), typing->elapsedChip()->sizeHint().width());
    EXPECT_GT(typing->elapsedChip()->x(), typing->width() / 2);
    testing_support::runTask(chat->stopGeneration());
}

// The history sheet switches to a local session: the current chat is saved first, the chosen
// one is loaded, the sheet closes and an untitled session's empty title shows in the header.
TEST_F(ChatPanelTest, TappingALocalSessionSavesTheChatAndSwitches) {
    velmora::Session untitled = velmora::Session::create(QString());
    untitled.title.clear();
    velmora::SessionMessage old;
    old.id = QStringLiteral("old-1");
    old.role = QStringLiteral("user");
    old.content = QStringLiteral("以前的问题");
    untitled.messages = {old};
    storage->saveSession(untitled);
    const QString first = sessions->currentSession()->id;
    sessions->selectSession(untitled);
    sessions->selectSession(*storage->loadSession(first));
    open(options());
    add("now", "user", "现在的问题");

    QTest::mouseClick(panel->historyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return panel->historySheet() != nullptr; }));
    auto* sheet = qobject_cast<SessionHistorySheet*>(panel->historySheet()->content());
    ASSERT_NE(sheet, nullptr);
    int row = 0;
    while (row < sheet->entries().size() && sheet->entries()[row].key != untitled.id) ++row;
    ASSERT_LT(row, sheet->entries().size());
    EXPECT_EQ(sheet->entries()[row].title, QStringLiteral("未命名会话"));
    sheet->activate(row);

    ASSERT_TRUE(waitUntil([&] { return panel->historySheet() == nullptr; }));
    EXPECT_EQ(sessions->currentSession()->id, untitled.id);
    ASSERT_EQ(chat->messages().size(), 1);
    EXPECT_EQ(chat->messages()[0].content, QStringLiteral("以前的问题"));
    EXPECT_EQ(panel->titleText(), QString());
    EXPECT_EQ(storage->loadSession(first)->messages.size(), 1);
}

TEST_F(ChatPanelTest, ServerSessionsAreRestoredThroughTheHostEvenWhenCurrent) {
    velmora::ServerSessionList server;
    models::UserSession mine;
    mine.uuid = sessions->currentSession()->id;
    mine.title = QStringLiteral("云端会话");
    server.setSessions({mine});
    QList<QString> restored;
    int opened = 0;
    ChatPanelOptions o = options();
    o.serverSessions = &server;
    o.onOpenHistory = [&] { ++opened; };
    o.isServerSessionsLoading = [] { return false; };
    o.onRestoreServerSession = [&](models::UserSession s) -> QCoro::Task<> {
        restored << s.uuid;
        co_return;
    };
    open(std::move(o));
    QTest::mouseClick(panel->historyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return panel->historySheet() != nullptr; }));
    EXPECT_EQ(opened, 1);
    auto* sheet = qobject_cast<SessionHistorySheet*>(panel->historySheet()->content());
    ASSERT_TRUE(sheet->entries()[0].current);
    sheet->activate(0);
    ASSERT_TRUE(waitUntil([&] { return panel->historySheet() == nullptr; }));
    EXPECT_EQ(restored, QList<QString>{mine.uuid});
    EXPECT_EQ(panel->titleFallback(), QStringLiteral("云端会话"));
}

// A restore that fails leaves the sheet open; dismissing it then closes it.
TEST_F(ChatPanelTest, AFailedRestoreLeavesTheSheetOpen) {
    velmora::ServerSessionList server;
    server.setSessions({models::UserSession{}});
    ChatPanelOptions o = options();
    o.serverSessions = &server;
    o.onRestoreServerSession = [](models::UserSession) -> QCoro::Task<> {
        throw std::runtime_error("offline");
        co_return;
    };
    open(std::move(o));
    QTest::mouseClick(panel->historyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return panel->historySheet() != nullptr; }));
    qobject_cast<SessionHistorySheet*>(panel->historySheet()->content())->activate(0);
    QTest::qWait(50);
    ASSERT_NE(panel->historySheet(), nullptr);
    QTest::keyClick(panel->historySheet(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return panel->historySheet() == nullptr; }));
}

// A save that fails before a switch is told to the user; the switch still happens.
TEST_F(ChatPanelTest, AFailedSaveBeforeASwitchIsToastedAndTheSwitchGoesOn) {
    const velmora::Session other = sessions->createSession(QStringLiteral("另一个"));
    const velmora::Session first = *storage->loadSession(sessions->sessions().last().id);
    sessions->selectSession(first);
    open(options());
    add("u", "user", "不会保存的问题");
    SQLite::Database raw(QDir(root).filePath("sessions.db").toStdString(), SQLite::OPEN_READWRITE);
    raw.exec("DROP TABLE messages");

    QTest::mouseClick(panel->historyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return panel->historySheet() != nullptr; }));
    auto* sheet = qobject_cast<SessionHistorySheet*>(panel->historySheet()->content());
    int row = 0;
    while (sheet->entries()[row].key != other.id) ++row;
    sheet->activate(row);
    ASSERT_TRUE(waitUntil([&] { return panel->historySheet() == nullptr; }));
    EXPECT_EQ(sessions->currentSession()->id, other.id);
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_TRUE(toasts.first().startsWith(QStringLiteral("当前会话保存失败：")));
}

// A whole turn through the stand-in: text, a tool round with a file tool and todowrite, a final
// answer. The list ends with the user's bubble, one tool group, the todo card and the answer,
// under their stable keys, and follows the end.
TEST_F(ChatPanelTest, AWholeTurnEndsInBubbleToolGroupTodoCardAndAnswer) {
    QFile file(root + "/notes.md");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("第一行\n第二行\n");
    file.close();
    open(options());
    using namespace velmora_testing;
    stream({contentChunk("我先看看笔记。"), callStartChunk(0, "call_a", "todowrite"),
            callArgumentsChunk(0, R"({"action":"add","content":"复查血压"})"),
            callStartChunk(1, "call_b", "read_file"),
            callArgumentsChunk(1, R"({"filePath":"workspace://notes.md"})"),
            finishChunk("tool_calls")});
    stream({contentChunk("## 结果\n\n| 项 | 值 |\n| --- | --- |\n| 行数 | 2 |\n"),
            usageChunk(120, 8), finishChunk("stop")});
    framework::fireAndForget(chat->sendMessage(QStringLiteral("帮我整理笔记")), "send");
    ASSERT_TRUE(waitUntil([&] { return requestCount() == 2 && !chat->isTyping(); }));
    QScrollBar* bar = panel->listView()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] {
        // The last frame after the turn hides the typing indicator; the list's frames are
        // coalesced, so its rows may come a turn after the chat settles.
        return panel->listView()->listModel().items().size() == 5 &&
               !panel->listView()->follower().isScrollPending() &&
               !panel->listView()->follower().isAnimating() && bar->value() == bar->maximum() &&
               !panel->typingIndicator()->isVisible();
    }));

    const auto& items = panel->listView()->listModel().items();
    const auto& messages = chat->messages();
    QStringList keys;
    for (const auto& item : items) keys << item.key;
    // The question, the opening sentence written before the calls, the tool group, the todo
    // card and the answer.
    ASSERT_EQ(keys.size(), 5) << keys.join(' ').toStdString();
    EXPECT_EQ(keys[0], messages.first().id);
    EXPECT_EQ(chat->chatStore()._findMessage(keys[1])->content, QStringLiteral("我先看看笔记。"));
    EXPECT_TRUE(keys[2].startsWith("tool_group_"));
    EXPECT_EQ(items[2].messageIds.size(), 1);  // the read_file step; the todo step is the card
    EXPECT_EQ(keys[3], velmora::ChatListModel::kTodoKey);
    EXPECT_EQ(keys[4], messages.last().id);
    EXPECT_TRUE(panel->isFollowing());
    EXPECT_FALSE(panel->typingIndicator()->isVisible());
    // Settled, nothing in the panel ticks any more.
    for (const QTimer* timer : panel->findChildren<QTimer*>()) {
        EXPECT_FALSE(timer->isActive()) << timer->parent()->metaObject()->className();
    }
    for (const QVariantAnimation* a : panel->findChildren<QVariantAnimation*>()) {
        EXPECT_NE(a->state(), QAbstractAnimation::Running)
            << a->parent()->metaObject()->className();
    }
}

// The host passes another chat: the panel shows it and follows its end again.
TEST_F(ChatPanelTest, OtherStoresReplaceTheListAndFollowAgain) {
    open(options());
    add("u", "user", "第一个聊天");
    ASSERT_TRUE(waitUntil([&] { return panel->listView()->rowCount() == 1; }));
    panel->listView()->follower().setFollowing(false);
    velmora::MessageStore other(locator, tools, agents);
    panel->setStores(other, *agents);
    EXPECT_TRUE(panel->isFollowing());
    EXPECT_EQ(panel->countText(), QStringLiteral("0 条消息"));
    EXPECT_TRUE(panel->emptyView()->isVisible());
    velmora::ChatMessage m;
    m.id = QStringLiteral("o1");
    m.role = QStringLiteral("user");
    m.content = QStringLiteral("第二个聊天");
    other.chatStore().addMessage(m);
    ASSERT_TRUE(waitUntil([&] { return panel->listView()->rowCount() == 1; }));
    EXPECT_EQ(panel->listView()->listModel().items()[0].key, QStringLiteral("o1"));
    panel->setStores(*chat, *agents);
}

}  // namespace
