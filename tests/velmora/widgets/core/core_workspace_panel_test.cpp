#include "velmora/widgets/core/core_workspace_panel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "framework/platform/fire_and_forget.h"
#include "support/run_task.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/stores/message_store.h"
#include "velmora/support/chat_turn_fixture.h"
#include "velmora/widgets/chat_panel/chat_list_view.h"
#include "velmora/widgets/chat_panel/chat_panel.h"
#include "velmora/widgets/chat_panel/session_history_sheet.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "velmora/widgets/input/smart_input_field.h"

namespace {

using testing_support::waitUntil;
using velmora::CoreWorkspacePanel;
using velmora::CoreWorkspacePanelInputs;

// A panel over the chat of ChatTurnTest (real stores against the stand-in) and a session
// manager over a real session database.
class CoreWorkspacePanelTest : public velmora_testing::ChatTurnTest {
protected:
    void SetUp() override {
        ChatTurnTest::SetUp();
        storage = std::make_unique<velmora::SessionStorage>(QDir(root).filePath("sessions.db"));
        sessions = std::make_unique<velmora::SessionManager>("sandbox", *storage);
        sessions->createSession(QStringLiteral("对话"));
        store = std::shared_ptr<velmora::MessageStore>(chat.get(), [](velmora::MessageStore*) {});
    }
    void TearDown() override {
        for (auto* s : {chat.get(), other.get()})
            if (s && s->isTyping()) testing_support::runTask(s->stopGeneration());
        panel.reset();
        other.reset();
        sessions.reset();
        storage.reset();
        ChatTurnTest::TearDown();
    }
    CoreWorkspacePanelInputs inputs() {
        CoreWorkspacePanelInputs in;
        in.messageStore = store;
        in.agentExecutionStore = agents;
        in.sessionManager = sessions.get();
        in.showHeader = false;
        in.emptyStateTitle = QStringLiteral("开始对话");
        return in;
    }
    void open(CoreWorkspacePanelInputs in) {
        velmora::ChatPanelServices services;
        services.providers = providers;
        panel = std::make_unique<CoreWorkspacePanel>(std::move(in), std::move(services));
        panel->resize(1280, 800);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    void compose(const QString& text) {
        ASSERT_NE(panel->inputArea(), nullptr);
        velmora::SmartInputField* field = panel->inputArea()->field();
        field->setFocus();
        field->insertPlainText(text);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // A host send callback that records what it gets under `name`.
    std::function<QCoro::Task<>(QString)> recorder(const QString& name) {
        return [this, name](QString text) -> QCoro::Task<> {
            received << name + QStringLiteral(":") + text;
            co_return;
        };
    }

    std::unique_ptr<velmora::SessionStorage> storage;
    std::unique_ptr<velmora::SessionManager> sessions;
    std::shared_ptr<velmora::MessageStore> store;
    std::shared_ptr<velmora::MessageStore> other;
    std::unique_ptr<CoreWorkspacePanel> panel;
    QStringList received;
};

TEST_F(CoreWorkspacePanelTest, WithoutAHostCallbackTheComposedTextGoesToTheMessageStore) {
    stream({velmora_testing::contentChunk(QStringLiteral("你好！")),
            velmora_testing::finishChunk(QStringLiteral("stop"))});
    open(inputs());
    compose(QStringLiteral("  你好  "));
    ASSERT_TRUE(waitUntil([&] { return requestCount() == 1 && !chat->isTyping(); }));
    ASSERT_GE(chat->messages().size(), 2);
    EXPECT_EQ(chat->messages().first().role, QStringLiteral("user"));
    EXPECT_EQ(chat->messages().first().content, QStringLiteral("你好"));
    EXPECT_EQ(panel->inputArea()->field()->toPlainText(), QString());
}

TEST_F(CoreWorkspacePanelTest, AHostCallbackReceivesEveryTextAndTheStoreSendsNothing) {
    CoreWorkspacePanelInputs in = inputs();
    in.onSend = recorder(QStringLiteral("host"));
    open(std::move(in));
    compose(QStringLiteral("第一"));
    compose(QStringLiteral("第二"));
    EXPECT_EQ(received, QStringList({"host:第一", "host:第二"}));
    QTest::qWait(50);
    EXPECT_EQ(requestCount(), 0);
    EXPECT_TRUE(chat->messages().isEmpty());
}

TEST_F(CoreWorkspacePanelTest, ARebuildsCallbackAndStoreTakeEffectForTheNextSend) {
    CoreWorkspacePanelInputs in = inputs();
    in.onSend = recorder(QStringLiteral("first"));
    open(in);
    compose(QStringLiteral("一"));
    in.onSend = recorder(QStringLiteral("second"));
    panel->setInputs(in);
    compose(QStringLiteral("二"));
    EXPECT_EQ(received, QStringList({"first:一", "second:二"}));

    // Another store and no callback: the next text goes to that store and its panel shows it.
    other = std::make_shared<velmora::MessageStore>(locator, tools, agents);
    in.onSend = nullptr;
    in.messageStore = other;
    panel->setInputs(in);
    stream({velmora_testing::contentChunk(QStringLiteral("好的")),
            velmora_testing::finishChunk(QStringLiteral("stop"))});
    compose(QStringLiteral("三"));
    ASSERT_TRUE(waitUntil([&] { return requestCount() == 1 && !other->isTyping(); }));
    EXPECT_TRUE(chat->messages().isEmpty());
    ASSERT_FALSE(other->messages().isEmpty());
    EXPECT_EQ(other->messages().first().content, QStringLiteral("三"));
    EXPECT_TRUE(waitUntil([&] { return panel->chatPanel()->listView()->isVisible(); }));
}

// The benches rebuild the panel when their state changes, which a send or a clear itself does.
TEST_F(CoreWorkspacePanelTest, AHostRebuildingFromInsideItsSendReplacesThePartsSafely) {
    CoreWorkspacePanelInputs in = inputs();
    in.onSend = [&](QString text) -> QCoro::Task<> {
        received << text;
        CoreWorkspacePanelInputs next = in;
        next.inputAccessory = new QLabel(QStringLiteral("任务"));
        next.emptyStateTitle = QStringLiteral("补充任务范围或开始执行");
        panel->setInputs(next);
        co_return;
    };
    open(in);
    QPointer<velmora::SmartInputArea> first(panel->inputArea());
    compose(QStringLiteral("计划"));
    EXPECT_EQ(received, QStringList{"计划"});
    EXPECT_TRUE(waitUntil([&] { return first.isNull(); }));
    ASSERT_NE(panel->inputArea(), nullptr);
    compose(QStringLiteral("执行"));
    EXPECT_EQ(received, QStringList({"计划", "执行"}));
}

TEST_F(CoreWorkspacePanelTest, WithoutTheInputAreaTheConversationFillsTheCard) {
    auto* accessory = new QLabel(QStringLiteral("附件"));
    QPointer<QLabel> watched(accessory);
    CoreWorkspacePanelInputs in = inputs();
    in.inputAccessory = accessory;
    open(in);
    ASSERT_NE(panel->inputArea(), nullptr);
    EXPECT_LT(panel->chatPanel()->height(), panel->height());

    // Typed but not sent when the host hides the composer (its form turned read-only).
    panel->inputArea()->field()->setPlainText(QStringLiteral("未发送的草稿"));

    in.showInputArea = false;
    panel->setInputs(in);
    ASSERT_NE(panel->inputArea(), nullptr);
    EXPECT_FALSE(panel->inputArea()->isVisible());
    EXPECT_TRUE(waitUntil([&] { return panel->chatPanel()->height() == panel->height(); }));
    // The host's accessory and the typed text come back with the composer.
    ASSERT_TRUE(watched);
    in.showInputArea = true;
    panel->setInputs(in);
    ASSERT_NE(panel->inputArea(), nullptr);
    EXPECT_TRUE(panel->inputArea()->isVisible());
    EXPECT_TRUE(panel->inputArea()->isAncestorOf(accessory));
    EXPECT_EQ(panel->inputArea()->field()->toPlainText(), QStringLiteral("未发送的草稿"));
}

TEST_F(CoreWorkspacePanelTest, ARebuildsCallbacksReachTheChatPanelAndItsShapeBuildsItAgain) {
    velmora::ServerSessionList serverSessions;
    QStringList opened;
    CoreWorkspacePanelInputs in = inputs();
    in.serverSessions = &serverSessions;
    in.onOpenHistory = [&] { opened << QStringLiteral("first"); };
    open(in);
    QPointer<velmora::ChatPanel> first(panel->chatPanel());
    in.onOpenHistory = [&] { opened << QStringLiteral("second"); };
    panel->setInputs(in);
    ASSERT_EQ(panel->chatPanel(), first.data());
    framework::fireAndForget(panel->chatPanel()->_showSessionHistory(), QStringLiteral("history"));
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, QStringList{"second"});

    in.emptyStateTitle = QStringLiteral("描述要生成的表单");
    panel->setInputs(in);
    EXPECT_TRUE(waitUntil([&] { return first.isNull(); }));
    QStringList texts;
    for (auto* label : panel->chatPanel()->emptyView()->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("描述要生成的表单")));
}

}  // namespace
