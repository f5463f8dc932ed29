#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/json/json.h"
#include "framework/widgets/wrapping_text_view.h"
#include "tests/support/run_task.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/support/chat_turn_fixture.h"
#include "velmora/widgets/debug/debug_card_list.h"
#include "velmora/widgets/debug/debug_info_dialog_view.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;
using velmora::DebugInfoDialogView;

class DebugInfoDialogTest : public velmora_testing::ChatTurnTest {
protected:
    QStringList toasts;
    int toastHandle = 0;

    void SetUp() override {
        ChatTurnTest::SetUp();
        toastHandle = framework::Application::on(
            framework::EventType::toast, [this](const QVariant& v) { toasts << v.toString(); },
            true);
    }
    void TearDown() override {
        framework::Application::off(framework::EventType::toast, toastHandle);
        ChatTurnTest::TearDown();
    }

    // One turn with two tool calls and a final answer, through the stand-in.
    void scriptedTurn() {
        stream({velmora_testing::contentChunk("我先看看。"),
                velmora_testing::callStartChunk(0, "call_a", "todoread"),
                velmora_testing::finishChunk("tool_calls")});
        stream({velmora_testing::callStartChunk(0, "call_b", "read_file"),
                velmora_testing::callArgumentsChunk(0, R"({"filePath":"workspace://none.md"})"),
                velmora_testing::finishChunk("tool_calls")});
        stream({velmora_testing::contentChunk("完成"), velmora_testing::finishChunk("stop")});
        runTask(chat->sendMessage(QStringLiteral("帮我看看")));
    }

    velmora::DebugInfoServices services() {
        velmora::DebugInfoServices s;
        s.providerStore = providers.get();
        return s;
    }

    static QStringList labels(QWidget* widget) {
        QStringList texts;
        if (!widget) return texts;
        for (QLabel* label : widget->findChildren<QLabel*>()) texts << label->text();
        for (auto* view : widget->findChildren<framework::WrappingTextView*>()) {
            texts << view->text();
        }
        return texts;
    }
};

// The tabs over a scripted turn: the prompt card, user and assistant cards, the tool lists
// and calls, and the full messages.
TEST_F(DebugInfoDialogTest, ShowsTheTurnInItsTabs) {
    scriptedTurn();
    DebugInfoDialogView view(agents.get(), *chat, velmora::DebugSkillScope::all, services());
    view.resize(1088, 680);
    view.show();
    ASSERT_EQ(view.tabs()->count(), DebugInfoDialogView::kTabCount);
    EXPECT_EQ(view.tabs()->tabText(0), QStringLiteral("系统提示词"));
    EXPECT_EQ(view.tabs()->tabText(9), QStringLiteral("资源调用"));
    const QStringList prompt = labels(view.tabContent(0));
    EXPECT_TRUE(prompt.contains(QStringLiteral("researcher")));
    EXPECT_TRUE(prompt.contains(QStringLiteral("当前模型")));
    for (const char* label : {"智能体 ID", "智能体名称", "当前智能体", "场景 ID", "当前场景",
                              "服务商", "模型 ID", "模型名称"}) {
        EXPECT_TRUE(prompt.contains(QString::fromUtf8(label))) << label;
    }
    for (const char* raw : {"Agent ID", "Scenario ID", "Provider", "Model ID", "none"}) {
        EXPECT_FALSE(prompt.contains(QString::fromUtf8(raw))) << raw;
    }

    const auto& messages = chat->messages();
    qsizetype users = 0;
    qsizetype assistants = 0;
    for (const auto& m : messages) {
        users += m.role == QLatin1String("user");
        assistants += m.role == QLatin1String("assistant");
    }
    view.tabs()->setCurrentIndex(1);
    ASSERT_NE(view.listOf(1), nullptr);
    EXPECT_EQ(view.listOf(1)->count(), users);
    view.tabs()->setCurrentIndex(2);
    EXPECT_EQ(view.listOf(2)->count(), assistants);
    view.tabs()->setCurrentIndex(3);
    EXPECT_EQ(view.listOf(3)->count(), chat->chatStore().sentToolsHistory().size());
    view.tabs()->setCurrentIndex(4);
    // The statistics card and the heading come before the records.
    EXPECT_EQ(view.listOf(4)->count(), chat->chatStore().toolCallHistory().size() + 2);
    view.tabs()->setCurrentIndex(8);
    EXPECT_EQ(view.listOf(8)->count(), messages.size());

    // A new message marks the shown tab, rebuilt on the next frame.
    velmora::ChatMessage extra;
    extra.id = QStringLiteral("extra");
    extra.role = QStringLiteral("User");
    extra.content = QStringLiteral("x");
    chat->chatStore().addMessage(extra);
    view.flushRebuilds();
    EXPECT_EQ(view.listOf(8)->count(), messages.size());
    view.tabs()->setCurrentIndex(1);
    // "User" is no user input.
    EXPECT_EQ(view.listOf(1)->count(), users);
}

// Without an agent store the prompt tab and the agent tab say so and the snapshot has null
// agent values; the JSON copy keeps the last 10 of 11 tool calls.
TEST_F(DebugInfoDialogTest, CopiesTheConversationAndCopesWithoutAnAgentStore) {
    for (int i = 0; i < 11; ++i) {
        velmora::ToolCallRecord record;
        record.id = QStringLiteral("c%1").arg(i);
        record.toolName = QStringLiteral("tool%1").arg(i);
        record.isSuccess = i % 2 == 0;
        chat->chatStore().addToolCallRecord(record);
    }
    DebugInfoDialogView view(nullptr, *chat, velmora::DebugSkillScope::all, services());
    EXPECT_TRUE(labels(view.tabContent(0)).contains(QStringLiteral("AgentExecutionStore 不可用")));
    view.tabs()->setCurrentIndex(6);
    EXPECT_TRUE(labels(view.tabContent(6))
                    .contains(QStringLiteral("AgentExecutionStore 不可用，无法切换智能体")));
    view.tabs()->setCurrentIndex(9);
    EXPECT_TRUE(
        labels(view.tabContent(9)).contains(QStringLiteral("ResourceObservabilityStore 未注册")));
    view.tabs()->setCurrentIndex(7);
    EXPECT_TRUE(labels(view.tabContent(7)).contains(QStringLiteral("技能系统尚未初始化")));

    QSignalSpy copied(&view, &DebugInfoDialogView::copyFinished);
    view._copyCurrentTurnMessages();
    ASSERT_TRUE(waitUntil([&] { return copied.size() == 1; }));
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(toasts.last(), QStringLiteral("已复制当前话轮消息 (") + QString::number(text.size()) +
                                 QStringLiteral(" 字符)"));
    const framework::Json json = framework::json::parse(text);
    EXPECT_TRUE(json["agent"]["id"].is_null());
    EXPECT_TRUE(json["agent"]["tools"].is_null());
    EXPECT_TRUE(json["scenario"]["name"].is_null());
    EXPECT_EQ(json["systemPrompt"]["main"], "");
    EXPECT_EQ(json["systemPrompt"]["length"], 0);
    EXPECT_TRUE(json["systemPrompt"]["extension"].is_null());
    EXPECT_EQ(json["toolCalls"]["total"], 11);
    ASSERT_EQ(json["toolCalls"]["recent"].size(), 10u);
    EXPECT_EQ(json["toolCalls"]["recent"][0]["toolName"], "tool1");
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"timestamp", "agent", "scenario", "model", "systemPrompt",
                                        "messages", "toolCalls", "toolsSent"}));
    EXPECT_TRUE(text.contains(QStringLiteral("\"toolsSent\": []")));
}

// The agent tab lists the registry by name; a tap switches and says so; the selected row does
// nothing. An agent with 21 tools lists 20 and says one more exists.
TEST_F(DebugInfoDialogTest, SwitchesAgentsAndCutsLongToolLists) {
    DebugInfoDialogView view(agents.get(), *chat, velmora::DebugSkillScope::all, services());
    view.resize(1088, 680);
    view.show();
    view.tabs()->setCurrentIndex(6);
    QList<velmora::VelmicAgent> all = agents->agentRegistry()->getAllAgents();
    ASSERT_GE(all.size(), 2);
    EXPECT_EQ(view.listOf(6)->count(), all.size() + 2);
    ASSERT_TRUE(waitUntil([&] {
        view.listOf(6)->relayout();
        return view.findChildren<QPushButton*>(QStringLiteral("agentRow")).size() >= 2;
    }));
    QPushButton* other = nullptr;
    for (QPushButton* row : view.findChildren<QPushButton*>(QStringLiteral("agentRow"))) {
        if (row->property("agentId").toString() == agents->selectedBuiltinAgent()->id)
            EXPECT_FALSE(row->isEnabled());
        else if (!other)
            other = row;
    }
    ASSERT_NE(other, nullptr);
    const QString target = other->property("agentId").toString();
    other->click();
    EXPECT_EQ(agents->selectedBuiltinAgent()->id, target);
    auto* snack = view.findChild<QLabel*>(QStringLiteral("debugSnackBar"));
    ASSERT_NE(snack, nullptr);
    EXPECT_TRUE(snack->text().startsWith(QStringLiteral("已切换到: ")));

    velmora::VelmicAgent wide = *agents->selectedBuiltinAgent();
    wide.id = QStringLiteral("wide");
    wide.name = QStringLiteral("wide");
    wide.tools.clear();
    for (int i = 0; i < 21; ++i) wide.tools << QStringLiteral("t%1").arg(i);
    agents->agentRegistry()->registerAgent(wide);
    agents->selectBuiltinAgent(QStringLiteral("wide"));
    view.tabs()->setCurrentIndex(0);
    view.flushRebuilds();
    EXPECT_TRUE(labels(view.tabContent(0)).contains(QStringLiteral("... 还有 1 个工具")));
}

}  // namespace
