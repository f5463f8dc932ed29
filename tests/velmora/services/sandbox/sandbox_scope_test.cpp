#include "velmora/services/sandbox/sandbox_scope.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/log_capture.h"
#include "support/run_task.h"
#include "velmora/core/agent/agent_executor.h"
#include "velmora/core/agent/agent_service.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/sandbox/zareve_sandbox_tool_provider.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/core/tool/tool_definition.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/permission_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"
#include "velmora/support/sandbox_fixture.h"

namespace {

using testing_support::LogCapture;
using testing_support::runTask;
using velmora::SandboxScope;
using velmora::Session;
using velmora::SessionMessage;

// Held only by the global locator.
struct SharedService {};

SessionMessage sessionMessage(const QString& id, const QString& role, const QString& content) {
    SessionMessage m;
    m.id = id;
    m.role = role;
    m.content = content;
    m.timestamp = QDateTime::currentDateTime();
    return m;
}

class BenchTool : public velmora::ToolDefinition {
public:
    QString id() const override { return QStringLiteral("zareve_search"); }
    QString description() const override { return QStringLiteral("search the library"); }
    framework::Json inputSchema() const override { return framework::Json{{"type", "object"}}; }
    bool validateParameters(const framework::Json&) const override { return true; }
    QCoro::Task<velmora::ToolExecutionResult> execute(framework::Json,
                                                      velmora::ToolContext) override {
        co_return velmora::ToolExecutionResult::success(id(), id());
    }
};

class ZareveTools : public velmora::ZareveSandboxToolProvider {
public:
    explicit ZareveTools(bool fail) : _fail(fail) {}
    QCoro::Task<> registerTo(velmora::ToolManager& tools) override {
        if (_fail) throw std::runtime_error("bench offline");
        tools.toolRegistry().registerTool(std::make_shared<BenchTool>());
        co_return;
    }

private:
    bool _fail;
};

class SandboxScopeTest : public velmora_testing::SandboxTest {
protected:
    std::unique_ptr<SandboxScope> openScope(framework::ServiceLocator& locator,
                                            std::shared_ptr<Session> session) {
        auto scope = std::make_unique<SandboxScope>(locator, QStringLiteral("sandbox_test"));
        runTask(scope->initialize(std::move(session)));
        return scope;
    }
    static std::shared_ptr<Session> newSession() {
        return std::make_shared<Session>(Session::create(QStringLiteral("scope")));
    }
};

TEST_F(SandboxScopeTest, ServicesComeFromTheScopeFirstThenFromTheGlobalLocator) {
    auto shared = std::make_shared<SharedService>();
    auto globalWorkspace = std::make_shared<velmora::WorkspaceStore>();
    auto globalAgents = std::make_shared<velmora::AgentService>(nullptr, nullptr);
    global.registerSingleton(shared);
    global.registerSingleton(globalWorkspace);
    global.registerSingleton(globalAgents);

    auto scope = openScope(global, newSession());
    EXPECT_NE(scope->workspaceStore(), globalWorkspace);
    EXPECT_EQ(scope->get<SharedService>(), shared);
    EXPECT_EQ(scope->get<velmora::ProviderStore>(), providers);
    // With a provider manager the scope builds its own agent service over its tool manager.
    auto own = scope->get<velmora::AgentService>();
    EXPECT_NE(own, globalAgents);
    EXPECT_EQ(own->executor()->toolManager(), scope->toolManager());
    EXPECT_EQ(scope->agentExecutionStore()->toolManager, scope->toolManager());
    EXPECT_EQ(scope->messageStore()->toolManager(), scope->toolManager());
    EXPECT_EQ(scope->messageStore()->chatStore().agentStore(), scope->agentExecutionStore());
    EXPECT_EQ(scope->toolManager()->permissionGate()->decide("write", "a/credentials.json").action,
              velmora::PermissionAction::deny)
        << "the scope's own permission rules are evaluated";
    try {
        scope->get<velmora::SessionStorage>();
        FAIL() << "an unknown type is refused";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "Service SessionStorage not found in any scope");
    }

    framework::ServiceLocator bare;
    bare.registerSingleton(globalAgents);
    auto withoutProviders = openScope(bare, newSession());
    EXPECT_EQ(withoutProviders->get<velmora::AgentService>(), globalAgents);
    EXPECT_EQ(withoutProviders->messageStore()->executionStore().defaultModel,
              velmora::MessageStore::fallbackDefaultModel());
    EXPECT_EQ(scope->messageStore()->executionStore().defaultModel,
              QStringLiteral("deepseek-chat"));
}

TEST_F(SandboxScopeTest, DisposeReleasesTheServicesAndRefusesEveryLaterLookup) {
    global.registerSingleton(std::make_shared<SharedService>());
    auto session = newSession();
    auto scope = openScope(global, session);
    std::weak_ptr<velmora::MessageStore> chat = scope->messageStore();
    std::weak_ptr<velmora::ToolManager> tools = scope->toolManager();
    auto sessions = scope->sessionManager();
    ASSERT_TRUE(sessions->currentSession());

    runTask(scope->dispose());
    EXPECT_TRUE(scope->isDisposed());
    EXPECT_TRUE(chat.expired());
    EXPECT_TRUE(tools.expired());
    EXPECT_FALSE(sessions->currentSession()) << "the session manager is disposed";
    EXPECT_TRUE(global.isRegistered<SharedService>()) << "the global locator is left alone";
    for (const auto& lookup : std::vector<std::function<void()>>{
             [&] { scope->get<SharedService>(); }, [&] { scope->messageStore(); }}) {
        try {
            lookup();
            FAIL() << "a disposed scope answers nothing";
        } catch (const framework::StateError& e) {
            EXPECT_STREQ(e.what(), "SandboxScope has been disposed");
        }
    }
    LogCapture log;
    session->title = QStringLiteral("changed after dispose");
    runTask(scope->saveSessionData(session));
    runTask(scope->dispose());
    EXPECT_TRUE(log.contains(QStringLiteral("[sandbox_test] Cannot save: scope is disposed")));
    EXPECT_TRUE(log.contains(QStringLiteral("[sandbox_test] Scope already disposed")));
    EXPECT_FALSE(velmora::SessionStorage::instance().loadSession(session->id))
        << "nothing was stored";
    EXPECT_EQ(scope->toString(), "SandboxScope(sandboxId: sandbox_test, disposed: true)");
}

TEST_F(SandboxScopeTest, TheSessionIsLoadedIntoTheStoresAndWrittenBackWhenSaved) {
    auto session = newSession();
    session->messages = {sessionMessage("m1", "user", "血压多少？"),
                         sessionMessage("m2", "assistant", "120/80")};
    session->workspacePath = root;
    session->currentAgentId = QStringLiteral("general");
    session->currentModelId = QStringLiteral("  deepseek/deepseek-reasoner ");
    providers->setCurrentModel(std::nullopt);

    auto scope = openScope(global, session);
    const auto& loaded = scope->messageStore()->messages();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[1].content, QStringLiteral("120/80"));
    EXPECT_EQ(scope->workspaceStore()->rootDirectory(), root);
    ASSERT_TRUE(scope->agentExecutionStore()->selectedBuiltinAgent());
    EXPECT_EQ(scope->agentExecutionStore()->selectedBuiltinAgent()->id, "general");
    ASSERT_TRUE(providers->currentModel());
    EXPECT_EQ(providers->currentModel()->uniqueKey(), "deepseek/deepseek-reasoner");

    runTask(scope->workspaceStore()->setRootDirectory(folder));
    velmora::ChatMessage asked;
    asked.id = QStringLiteral("m3");
    asked.role = QStringLiteral("user");
    asked.content = QStringLiteral("再量一次");
    asked.timestamp = QDateTime::currentDateTime();
    scope->messageStore()->chatStore().addMessage(asked);
    runTask(scope->saveSessionData(session));
    EXPECT_EQ(session->workspacePath, folder);
    EXPECT_EQ(session->currentModelId, "deepseek/deepseek-reasoner");
    const auto stored = velmora::SessionStorage::instance().loadSession(session->id);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->messages.size(), 3);
    EXPECT_EQ(stored->messages[2].content, QStringLiteral("再量一次"));
    EXPECT_EQ(scope->sessionManager()->currentSession()->id, session->id);
}

TEST_F(SandboxScopeTest, ModelsThatCannotBeRestoredLeaveTheCurrentModelAlone) {
    struct Case {
        const char* stored;
        bool warned;
    };
    for (const Case& c : {Case{"   ", false}, Case{"deepseek/no-such-model", true}}) {
        SCOPED_TRACE(c.stored);
        const auto before = providers->currentModel();
        auto session = newSession();
        session->currentModelId = QString::fromUtf8(c.stored);
        LogCapture log;
        auto scope = openScope(global, session);
        EXPECT_EQ(providers->currentModel(), before);
        EXPECT_EQ(log.contains(QStringLiteral("Current model not found in store")), c.warned);
        EXPECT_FALSE(log.contains(QStringLiteral("Restored current model")));
    }
}

TEST_F(SandboxScopeTest, ASaveWithoutAWorkspaceRootClearsTheSessionsWorkspace) {
    auto session = newSession();
    auto scope = openScope(global, session);
    session->workspacePath = QStringLiteral("/elsewhere");
    runTask(scope->saveSessionData(session));
    EXPECT_FALSE(session->workspacePath);
}

TEST_F(SandboxScopeTest, BenchToolsAreAddedWhenTheirProviderWorksAndAFailureIsOnlyWarned) {
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail);
        framework::ServiceLocator locator;
        locator.registerSingleton<velmora::ZareveSandboxToolProvider>(
            std::make_shared<ZareveTools>(fail));
        LogCapture log;
        auto scope = openScope(locator, newSession());
        EXPECT_EQ(scope->toolManager()->hasTool(QStringLiteral("zareve_search")), !fail);
        EXPECT_EQ(log.contains(QStringLiteral(
                      "[sandbox_test] Could not register Zareve tools: bench offline")),
                  fail);
        EXPECT_TRUE(scope->toolManager()->hasTool(QStringLiteral("read_file")));
    }
}

}  // namespace
