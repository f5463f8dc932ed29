#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QToolButton>

#include "support/auth_store_fixture.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"
#include "velmora/widgets/chat_panel/chat_panel.h"
#include "velmora/widgets/debug/debug_info_dialog.h"

namespace {

// A debug dialog that records what it is shown with.
class RecordingDebugDialog final : public velmora::DebugInfoDialog {
public:
    struct Call {
        QWidget* context;
        velmora::AgentExecutionStore* agents;
        velmora::MessageStore* messages;
        velmora::DebugSkillScope scope;
    };
    void showDebugDialog(QWidget* context, velmora::AgentExecutionStore* agents,
                         velmora::MessageStore& messages, velmora::DebugSkillScope scope) override {
        calls.push_back({context, agents, &messages, scope});
    }
    std::vector<Call> calls;
};

// A chat panel under a signed-in account of the stand-in (the demo user or the administrator).
class ChatPanelDebugTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        agents = std::make_shared<velmora::AgentExecutionStore>(locator);
        tools = std::make_shared<velmora::ToolManager>(std::make_shared<velmora::TodoListStore>(),
                                                       std::make_shared<velmora::WorkspaceStore>());
        chat = std::make_unique<velmora::MessageStore>(locator, tools, agents);
        sessionStorage =
            std::make_unique<velmora::SessionStorage>(QDir(dir.path()).filePath("s.db"));
        sessions = std::make_unique<velmora::SessionManager>("sandbox", *sessionStorage);
        sessions->createSession(QStringLiteral("对话"));
    }
    void TearDown() override {
        panel.reset();
        chat.reset();
        AuthStoreTest::TearDown();
    }
    // The panel given the account's auth store and `dialog`.
    void open(std::shared_ptr<velmora::DebugInfoDialog> dialog) {
        velmora::ChatPanelServices services;
        services.auth = std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {});
        services.debugDialog = std::move(dialog);
        velmora::ChatPanelOptions options;
        options.sessionManager = sessions.get();
        options.debugSkillScope = velmora::DebugSkillScope::murn;
        panel = std::make_unique<velmora::ChatPanel>(*chat, *agents, std::move(services), options);
        panel->resize(900, 600);
        panel->show();
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    framework::ServiceLocator locator;
    std::shared_ptr<velmora::AgentExecutionStore> agents;
    std::shared_ptr<velmora::ToolManager> tools;
    std::unique_ptr<velmora::MessageStore> chat;
    std::unique_ptr<velmora::SessionStorage> sessionStorage;
    std::unique_ptr<velmora::SessionManager> sessions;
    std::unique_ptr<velmora::ChatPanel> panel;
};

TEST_F(ChatPanelDebugTest, TheDebugActionIsForAdministratorsWhenGivenADialog) {
    loginDemo();
    auto dialog = std::make_shared<RecordingDebugDialog>();
    open(dialog);
    EXPECT_FALSE(panel->debugButton()->isVisible()) << "not an administrator";
    panel.reset();

    loginAdmin();
    ASSERT_TRUE(store->isAdminOrSuper());
    open(dialog);
    ASSERT_TRUE(panel->debugButton()->isVisible());
    EXPECT_EQ(panel->debugButton()->toolTip(), QStringLiteral("调试信息"));
    panel->debugButton()->click();
    ASSERT_EQ(dialog->calls.size(), 1u);
    EXPECT_EQ(dialog->calls[0].context, panel.get());
    EXPECT_EQ(dialog->calls[0].agents, agents.get());
    EXPECT_EQ(dialog->calls[0].messages, chat.get());
    EXPECT_EQ(dialog->calls[0].scope, velmora::DebugSkillScope::murn);
    panel.reset();

    open(nullptr);
    EXPECT_FALSE(panel->debugButton()->isVisible()) << "no dialog given";
}

}  // namespace
