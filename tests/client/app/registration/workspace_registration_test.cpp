#include "client/app/registration/workspace_registration.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "client/app/app_fixture.h"
#include "client/app/registration/resources_registration.h"
#include "framework/core/errors.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/sandbox/sandbox_module.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/core/workspace/workspace_manager.h"
#include "velmora/data/storage/account_database.h"
#include "velmora/data/storage/database_helper.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"

namespace {

using testing_support::runTask;

class WorkspaceRegistrationTest : public testing_support::AppTest {};

TEST_F(WorkspaceRegistrationTest, LogoutStoresAndReleasesEveryChatOfTheAccount) {
    runTask(client::CompositionRoot::bootstrap(
        {client::workspaceRegistration(), client::resourcesRegistration()}, {}));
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

}  // namespace
