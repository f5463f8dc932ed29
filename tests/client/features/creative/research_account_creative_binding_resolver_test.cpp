#include "client/features/creative/kernel/research_account_creative_binding_resolver.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "creative_launch_fixture.h"
#include "framework/core/errors.h"
#include "velmora/core/workspace/workspace_manager.h"

namespace {

using client::ResearchAccountCreativeBindingResolver;
using testing_support::runTask;
using velmora::WorkspaceManager;

class CreativeBindingResolverTest : public creative_testing::CreativeLaunchTest {
protected:
    template <class T>
    static QString failureOf(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const framework::StateError& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("resolved");
    }
    static WorkspaceManager& manager() { return WorkspaceManager::instance(); }
};

TEST_F(CreativeBindingResolverTest, NoLoggedInAccountFailsBeforeTheWorkspacesAreTouched) {
    ResearchAccountCreativeBindingResolver resolver(*store, manager(), locator);
    EXPECT_EQ(failureOf(resolver.resolveAccountBinding()),
              QStringLiteral("creative_bench.author_unavailable"));
    EXPECT_FALSE(manager().currentAccount());
    EXPECT_TRUE(manager().workspaces().isEmpty());
}

TEST_F(CreativeBindingResolverTest, ASecondBindingReusesTheSupervisorWorkspaceOfTheAccount) {
    const QString accountId = loginAccount();
    ResearchAccountCreativeBindingResolver resolver(*store, manager(), locator);
    const auto first = runTask(resolver.resolveAccountBinding());
    EXPECT_EQ(first.subject.workspaceId, QStringLiteral("supervisor_") + accountId);
    EXPECT_EQ(manager().currentAccount(), accountId);
    const velmora::Workspace created = *manager().currentWorkspace();
    EXPECT_EQ(created.name, QStringLiteral("创作工作台"));
    EXPECT_EQ(created.metadata.value("domain", framework::Json()), "creative-studio");

    // Already on the account: no account switch, which would announce "no workspace" first.
    QSignalSpy announced(&manager(), &WorkspaceManager::currentWorkspaceChanged);
    const auto second = runTask(resolver.resolveAccountBinding());
    EXPECT_EQ(second.subject, first.subject);
    for (const auto& arguments : announced) {
        EXPECT_TRUE(arguments.at(0).value<std::optional<velmora::Workspace>>().has_value());
    }
    EXPECT_EQ(manager().workspaces().size(), 1);
    EXPECT_EQ(manager().currentWorkspace()->name, created.name);
    EXPECT_EQ(manager().currentWorkspace()->metadata, created.metadata);
}

TEST_F(CreativeBindingResolverTest, WithoutTheGlobalAgentStoresTheVfsCannotBeBound) {
    loginAccount();
    framework::ServiceLocator empty;
    ResearchAccountCreativeBindingResolver resolver(*store, manager(), empty);
    EXPECT_EQ(failureOf(resolver.resolveAccountBinding()),
              QStringLiteral("creative_bench.workspace_vfs_services_unavailable"));
}

}  // namespace
