#include "client/config/registration/workspace_registration.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "client/app_fixture.h"
#include "framework/core/errors.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/sandbox/sandbox_manager.h"
#include "velmora/core/sandbox/sandbox_module.h"
#include "velmora/core/sandbox/sandbox_scope.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/core/workspace/workspace_manager.h"
#include "velmora/data/storage/account_database.h"
#include "velmora/data/storage/database_helper.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"

namespace {

using testing_support::runTask;

class WorkspaceRegistrationTest : public testing_support::AppTest {};

TEST_F(WorkspaceRegistrationTest, LoginSetsUpTheAccountAndLogoutReleasesIt) {
    runTask(client::CompositionRoot::bootstrap({client::workspaceRegistration()}, {}));
    runTask(client::CompositionRoot::postLogin(QStringLiteral("7")));

    auto& paths = velmora::UnifiedPathService::instance();
    EXPECT_TRUE(QFileInfo(paths.getAccountWorkspaceDir("7") + "/projects").isDir());
    auto handle = runTask(velmora::DatabaseHelper::instance().database());
    EXPECT_EQ(handle->path(), paths.getAccountDatabasePath("7"));
    const auto rows = handle->query("SELECT id, account_id FROM workspaces");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("id").toString(), "supervisor_7");
    EXPECT_EQ(rows[0].value("account_id").toString(), "7");
    auto& manager = velmora::WorkspaceManager::instance();
    EXPECT_EQ(manager.currentAccount(), "7");
    EXPECT_TRUE(manager.getWorkspace("supervisor_7"));

    runTask(client::CompositionRoot::teardownAccount());
    EXPECT_TRUE(manager.workspaces().isEmpty());
    EXPECT_EQ(manager.currentAccount(), std::nullopt);
    EXPECT_THROW(handle->query("SELECT 1"), framework::StateError);
    EXPECT_EQ(velmora::DatabaseHelper::instance().accountDatabasePath(), std::nullopt);
}

TEST_F(WorkspaceRegistrationTest, LogoutStoresAndReleasesEveryChatOfTheAccount) {
    runTask(client::CompositionRoot::bootstrap({client::workspaceRegistration()}, {}));
    auto sandboxes = framework::getIt().get<velmora::SandboxManager>();
    runTask(client::CompositionRoot::postLogin(QStringLiteral("7")));
    const velmora::Sandbox chat =
        runTask(sandboxes->createSandbox(framework::Json::object(), QStringLiteral("chat")));
    runTask(sandboxes->switchToSandbox(chat.sandboxId));
    velmora::ChatMessage said;
    said.id = QStringLiteral("m1");
    said.role = QStringLiteral("user");
    said.content = QStringLiteral("你好");
    said.timestamp = QDateTime::currentDateTime();
    chat.messageStore()->chatStore().addMessage(said);

    runTask(client::CompositionRoot::teardownAccount());
    EXPECT_TRUE(sandboxes->sandboxes().isEmpty());
    EXPECT_FALSE(sandboxes->activeSandboxId());
    EXPECT_TRUE(chat.scope->isDisposed());
    const auto stored = velmora::SessionStorage::instance().loadSession(chat.session->id);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->messages.size(), 1);
    EXPECT_EQ(stored->messages.first().content, QStringLiteral("你好"));
    EXPECT_EQ(framework::getIt().get<velmora::SandboxManager>(), sandboxes)
        << "the manager stays for the next login";
}

TEST_F(WorkspaceRegistrationTest, AFailingAccountStartReportsItsErrorAndTheLoginGoesOn) {
    runTask(client::CompositionRoot::bootstrap({client::workspaceRegistration()}, {}));
    // The account folder's place is taken by a file, so the account database cannot be made.
    auto& paths = velmora::UnifiedPathService::instance();
    QDir().mkpath(paths.getAccountsRoot());
    QFile blocker(paths.getAccountDir("9"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto module = framework::getIt().get<velmora::SandboxModule>();
    const velmora::AccountInitializationResult result = runTask(module->initializeAccount("9"));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    runTask(client::CompositionRoot::postLogin(QStringLiteral("9")));
    EXPECT_TRUE(client::CompositionRoot::isPostLoginDone());
}

}  // namespace
