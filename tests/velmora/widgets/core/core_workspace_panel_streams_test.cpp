#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "framework/config/application.h"
#include "support/run_task.h"
#include "support/scripted_streams.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/support/sandbox_fixture.h"
#include "velmora/widgets/chat_panel/chat_list_model.h"
#include "velmora/widgets/chat_panel/chat_list_view.h"
#include "velmora/widgets/chat_panel/chat_panel.h"
#include "velmora/widgets/chat_panel/chat_status_widgets.h"
#include "velmora/widgets/citation/citation_aware_markdown.h"
#include "velmora/widgets/core/core_workspace_panel.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "velmora/widgets/input/smart_input_field.h"
#include "velmora/widgets/output/output_block_widgets.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;
namespace streams = testing_support::streams;

// The core workspace panel over a real sandbox (its stores, session manager, todo list and a
// virtual file system over the workspace folder), the stand-in's model answering; a test
// composes a question and reads what the panel shows.
class CoreWorkspacePanelStreamsTest : public velmora_testing::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        framework::ServiceLocator& app = framework::Application::getIt();
        app.registerSingleton(providers);
        app.registerAlias<velmora::ProviderCatalog, velmora::ProviderStore>();
        chat = openChat({QStringLiteral("read_file"), QStringLiteral("glob"),
                         QStringLiteral("todoread"), QStringLiteral("todowrite")});
    }
    void TearDown() override {
        if (chat.messageStore()->isTyping()) runTask(chat.messageStore()->stopGeneration());
        panel.reset();
        framework::ServiceLocator& app = framework::Application::getIt();
        app.unregister<velmora::ProviderCatalog>();
        app.unregister<velmora::ProviderStore>();
        SandboxTest::TearDown();
    }
    void open() {
        velmora::CoreWorkspacePanelInputs in;
        in.messageStore = chat.messageStore();
        in.agentExecutionStore = chat.agentExecutionStore();
        in.sessionManager = chat.sessionManager().get();
        in.emptyStateTitle = QStringLiteral("开始对话");
        velmora::ChatPanelServices services;
        services.sandboxes = sandboxes;
        services.providers = providers;
        panel = std::make_unique<velmora::CoreWorkspacePanel>(std::move(in), std::move(services));
        panel->resize(1280, 800);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    void ask(const QString& text) {
        velmora::SmartInputField* field = panel->inputArea()->field();
        field->setFocus();
        field->insertPlainText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Asks and waits until the turn ended after `requests` model requests and the list settled.
    void turn(const QString& text, int requests) {
        ask(text);
        ASSERT_TRUE(waitUntil(
            [&] {
                return server->llm().requests().size() == requests &&
                       !chat.messageStore()->isTyping();
            },
            std::chrono::seconds(15)));
        QTest::qWait(60);
    }
    void script(const QList<framework::Json>& chunks) {
        testing_support::scriptStream(*server, QStringLiteral("deepseek"), chunks);
    }
    void file(const QString& name, const QByteArray& bytes) {
        QFile f(QDir(root).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    velmora::ChatListView* list() const { return panel->chatPanel()->listView(); }
    QStringList keys() const {
        QStringList out;
        for (const auto& item : list()->listModel().items()) out << item.key;
        return out;
    }
    // The live widget of the last item.
    QWidget* last() const { return list()->liveWidget(keys().last()); }
    template <class T>
    static QList<T*> visibleIn(QWidget* w) {
        QList<T*> out;
        for (T* child : w->findChildren<T*>())
            if (child->isVisibleTo(w)) out << child;
        return out;
    }
    static QStringList labels(QWidget* w, const QString& name) {
        QStringList out;
        for (QLabel* l : w->findChildren<QLabel*>(name))
            if (l->isVisibleTo(w)) out << l->text();
        return out;
    }

    velmora::Sandbox chat;
    std::unique_ptr<velmora::CoreWorkspacePanel> panel;
};

TEST_F(CoreWorkspacePanelStreamsTest, UnscriptedTheDefaultTurnListsTheWorkspaceAndWritesTodos) {
    file("notes.md", "# 笔记\n");
    open();
    turn(QStringLiteral("帮我看看工作区"), 2);
    const QStringList shown = keys();
    // The question, the sentence streamed before the calls, the tools, the todos, the answer.
    ASSERT_EQ(shown.size(), 5) << shown.join(' ').toStdString();
    EXPECT_TRUE(shown[2].startsWith("tool_group_"));
    EXPECT_EQ(shown[3], velmora::ChatListModel::kTodoKey);
    QWidget* todo = list()->liveWidget(shown[3]);
    ASSERT_NE(todo, nullptr);
    EXPECT_EQ(labels(todo, "todoRowTitle"),
              (QStringList{"整理工作区文件清单", "核对数据表与计算公式"}));
    const QString answer = chat.messageStore()->messages().last().content;
    EXPECT_TRUE(answer.contains("| 项目 | 说明 |"));
    EXPECT_TRUE(answer.contains("\\[ \\bar{x}"));
    ASSERT_EQ(visibleIn<velmora::CitationAwareMarkdown>(last()).size(), 1);
}

TEST_F(CoreWorkspacePanelStreamsTest, ReasoningShowsAsATileAboveTheBody) {
    script(streams::reasoningThenContent());
    open();
    turn(QStringLiteral("随访多久一次？"), 1);
    QWidget* bubble = last();
    ASSERT_NE(bubble, nullptr);
    auto* title = bubble->findChild<QLabel*>(QStringLiteral("reasoningTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text().startsWith(QStringLiteral("思考了约")));
    const QList<velmora::CitationAwareMarkdown*> bodies =
        visibleIn<velmora::CitationAwareMarkdown>(bubble);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0]->markdown(), QStringLiteral("结论：**两周一次**随访。"));
    EXPECT_LT(title->mapTo(bubble, QPoint()).y(), bodies[0]->mapTo(bubble, QPoint()).y());
}

TEST_F(CoreWorkspacePanelStreamsTest, ParallelCallsSplitMidJsonMakeOneGroupOfBoth) {
    file("a.md", "甲");
    file("b.md", "乙");
    script(streams::parallelToolCallsSplitMidJson());
    script(streams::closingAnswer());
    open();
    turn(QStringLiteral("读两个文件"), 2);
    const QStringList shown = keys();
    // The question, the text before the calls, one group of both, the answer.
    ASSERT_EQ(shown.size(), 4) << shown.join(' ').toStdString();
    ASSERT_TRUE(shown[2].startsWith("tool_group_"));
    EXPECT_EQ(list()->listModel().items()[2].messageIds.size(), 2);
    // Both results reached the model, paired with their calls.
    const framework::Json sent = server->llm().requests()[1].body()["messages"];
    QStringList results;
    for (const framework::Json& m : sent)
        if (m["role"] == "tool") results << m["tool_call_id"].get<QString>();
    EXPECT_EQ(results, (QStringList{"call_a", "call_b"}));
    EXPECT_EQ(chat.messageStore()->messages().last().content, QStringLiteral("已完成。"));
}

TEST_F(CoreWorkspacePanelStreamsTest, TodoWriteDraftsShowInTheTodoCard) {
    script(streams::todoWriteDrafts());
    script(streams::closingAnswer(QStringLiteral("已记下。")));
    open();
    turn(QStringLiteral("记下后续事项"), 2);
    ASSERT_TRUE(keys().contains(velmora::ChatListModel::kTodoKey));
    QWidget* todo = list()->liveWidget(velmora::ChatListModel::kTodoKey);
    ASSERT_NE(todo, nullptr);
    EXPECT_EQ(labels(todo, "todoRowTitle"), QStringList(streams::kTodoDrafts));
    // Drafts wait for confirmation, each with its own button.
    int confirms = 0;
    for (QWidget* w : todo->findChildren<QWidget*>(QStringLiteral("todoConfirm")))
        confirms += w->isVisibleTo(todo) ? 1 : 0;
    EXPECT_EQ(confirms, 2);
}

TEST_F(CoreWorkspacePanelStreamsTest, ACitedAnswerShowsBadgesAndTheEnvelopesBlocks) {
    velmora::VelmicAgent agent =
        *chat.agentExecutionStore()->agentRegistry()->getAgent(QStringLiteral("researcher"));
    velmora::VelmicScenarioOutputContract contract;
    contract.format = velmora::ScenarioOutputFormat::json;
    agent.outputContract = contract;
    chat.agentExecutionStore()->agentRegistry()->registerAgent(agent);
    chat.agentExecutionStore()->selectBuiltinAgent(agent.id);
    script(streams::citedAnswerWithEnvelope());
    open();
    turn(QStringLiteral("总结一下指标"), 1);
    QWidget* bubble = last();
    ASSERT_NE(bubble, nullptr);
    const QList<velmora::CitationAwareMarkdown*> bodies =
        visibleIn<velmora::CitationAwareMarkdown>(bubble);
    ASSERT_FALSE(bodies.isEmpty());
    EXPECT_EQ(bodies[0]->citations().citations().size(), 2);
    EXPECT_EQ(visibleIn<velmora::OutputBlockCard>(bubble).size(), 2);
}

TEST_F(CoreWorkspacePanelStreamsTest, UsageChunksLeaveTheUsageBarShowingTheChat) {
    script(streams::answerWithUsage());
    open();
    velmora::ContextUsageBar* bar = panel->chatPanel()->usageBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible()) << "hidden while the chat is empty";
    turn(QStringLiteral("统计一下"), 1);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->used(), 0);
    EXPECT_GT(bar->limit(), bar->used());
    EXPECT_EQ(chat.messageStore()->messages().last().content, QStringLiteral("统计完成。"));
}

TEST_F(CoreWorkspacePanelStreamsTest, EachErrorStatusShowsItsBannerText) {
    struct Case {
        int status;
        QString banner;
    };
    const QList<Case> cases = {
        {401, QStringLiteral("API Key 无效或已过期，请检查模型配置")},
        {403, QStringLiteral("访问被拒绝，请检查权限配置")},
        // The provider's text names no number: the status the failure carries decides.
        {429, QStringLiteral("请求过于频繁，请稍后重试")},
        {500, QStringLiteral("服务暂时不可用，请稍后重试")},
        {502, QStringLiteral("服务暂时不可用，请稍后重试")},
        {503, QStringLiteral("服务暂时不可用，请稍后重试")},
    };
    open();
    for (const Case& c : cases) {
        testing_support::scriptReply(*server, QStringLiteral("deepseek"),
                                     streams::errorStatus(c.status));
        const int before = server->llm().requests().size();
        ask(QStringLiteral("第 %1 次").arg(c.status));
        velmora::ChatErrorBanner* banner = panel->chatPanel()->errorBanner();
        ASSERT_TRUE(waitUntil(
            [&] {
                return server->llm().requests().size() > before &&
                       !chat.messageStore()->isTyping() && banner->isVisible();
            },
            std::chrono::seconds(20)))
            << c.status;
        EXPECT_EQ(banner->messageLabel()->text(), c.banner) << c.status;
    }
}

TEST_F(CoreWorkspacePanelStreamsTest, StopDuringATrickleKeepsWhatArrived) {
    testing_support::scriptReply(*server, QStringLiteral("deepseek"), streams::longTrickle());
    open();
    ask(QStringLiteral("慢慢说"));
    ASSERT_TRUE(waitUntil(
        [&] {
            return chat.messageStore()->executionStore().currentStreamingResponse().contains(
                "第5段。");
        },
        std::chrono::seconds(10)));
    runTask(chat.messageStore()->stopGeneration());
    ASSERT_TRUE(waitUntil([&] { return !chat.messageStore()->isTyping(); }));
    QTest::qWait(60);
    const QString kept = chat.messageStore()->messages().last().content;
    EXPECT_TRUE(kept.startsWith(QStringLiteral("第1段。第2段。第3段。第4段。第5段。")));
    EXPECT_FALSE(kept.contains(QStringLiteral("第400段。")));
    const QList<velmora::CitationAwareMarkdown*> bodies =
        visibleIn<velmora::CitationAwareMarkdown>(last());
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_TRUE(bodies[0]->markdown().startsWith(QStringLiteral("第1段。")));
}

}  // namespace
