#include "client/app/composition_root.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "framework/platform/completer.h"
#include "framework/platform/service_locator.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using client::CompositionRoot;
using client::PostLoginPhase;
using client::RegistrationModule;
using client::StartupPhase;
using client::TeardownPhase;
using testing_support::runTask;

// Modules whose steps only write down that they ran.
class AccountLifecycleTest : public ::testing::Test {
protected:
    void TearDown() override {
        CompositionRoot::reset();
        framework::getIt().reset();
    }

    std::function<QCoro::Task<>(const QString&)> note(QString what) {
        return [this, what](const QString& account) -> QCoro::Task<> {
            ran << what + "(" + account + ")";
            co_return;
        };
    }
    static std::function<QCoro::Task<>(const QString&)> failing(const char* message) {
        return [message](const QString&) -> QCoro::Task<> {
            throw std::runtime_error(message);
            co_return;
        };
    }

    void bootstrap(std::vector<RegistrationModule> modules) {
        runTask(CompositionRoot::bootstrap(std::move(modules), {}));
    }
    // A post-login whose sandbox step waits for `release`, then a registry step; one teardown.
    void bootstrapSlowSandbox() {
        bootstrap({{.subsystem = "slow",
                    .postLogin = {{PostLoginPhase::accountSandbox,
                                   [this](const QString& account) -> QCoro::Task<> {
                                       ran << "sandbox(" + account + ")";
                                       co_await release.future();
                                   }},
                                  {PostLoginPhase::cognitiveRegistry, note("registry")}},
                    .teardown = {{TeardownPhase::harnessServices, note("off")}}}});
    }

    QStringList ran;
    framework::Completer<bool> release;
};

TEST_F(AccountLifecycleTest, StepsRunByPhaseThenModuleAndTheAccountIsCurrentFromItsPhase) {
    std::optional<QString> seenBySandbox, seenByNegotiator;
    RegistrationModule later{.subsystem = "later",
                             .postLogin = {{PostLoginPhase::cognitiveRegistry, note("registry")},
                                           {PostLoginPhase::accountSandbox,
                                            [&](const QString&) -> QCoro::Task<> {
                                                seenBySandbox = CompositionRoot::currentAccountId();
                                                co_return;
                                            }},
                                           {PostLoginPhase::toolNegotiator,
                                            [&](const QString&) -> QCoro::Task<> {
                                                seenByNegotiator =
                                                    CompositionRoot::currentAccountId();
                                                co_return;
                                            }}},
                             .teardown = {{TeardownPhase::harnessServices, note("harness off")}}};
    RegistrationModule earlier{
        .subsystem = "earlier",
        .postLogin = {{PostLoginPhase::cognitiveRegistry, note("tests")},
                      {PostLoginPhase::registryServices, note("services")}},
        .teardown = {{TeardownPhase::practiceLifecycle, note("practice off")},
                     {TeardownPhase::harnessServices, note("bootstrap off")}}};
    bootstrap({earlier, later});

    runTask(CompositionRoot::postLogin("42"));
    EXPECT_EQ(ran, QStringList({"services(42)", "tests(42)", "registry(42)"}));
    EXPECT_EQ(seenBySandbox, std::nullopt);
    EXPECT_EQ(seenByNegotiator, "42");
    EXPECT_TRUE(CompositionRoot::isPostLoginDone());

    ran.clear();
    runTask(CompositionRoot::teardownAccount());
    EXPECT_EQ(ran, QStringList({"practice off(42)", "bootstrap off(42)", "harness off(42)"}));
    EXPECT_FALSE(CompositionRoot::isPostLoginDone());
    EXPECT_EQ(CompositionRoot::currentAccountId(), std::nullopt);

    // Logged out: a teardown does nothing, however often.
    ran.clear();
    runTask(CompositionRoot::teardownAccount());
    runTask(CompositionRoot::teardownAccount());
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(AccountLifecycleTest, GuardedFailuresAreLoggedAndTheRestGoesOn) {
    bootstrap({{.subsystem = "agents",
                .postLogin = {{.phase = PostLoginPhase::personalAgents,
                               .run = failing("no database"),
                               .guarded = true,
                               .failureMessage = "Murn initialization failed: ",
                               .failureLevel = QtCriticalMsg},
                              {PostLoginPhase::cognitiveRegistry, note("tests")}}}});
    testing_support::LogCapture log;
    runTask(CompositionRoot::postLogin("7"));
    EXPECT_TRUE(log.contains("Murn initialization failed: no database"));
    EXPECT_TRUE(log.contains("ServiceLocator.postLogin() complete for account: 7"));
    EXPECT_EQ(ran, QStringList{"tests(7)"});
    EXPECT_TRUE(CompositionRoot::isPostLoginDone());
}

TEST_F(AccountLifecycleTest, AFailingTeardownKeepsTheFlagAndTheNextOneStartsAgain) {
    int attempts = 0;
    bootstrap({{.subsystem = "sessions",
                .teardown = {{TeardownPhase::practiceLifecycle, note("first")},
                             {TeardownPhase::sessionStore, [&](const QString&) -> QCoro::Task<> {
                                  if (++attempts == 1) throw std::runtime_error("busy");
                                  co_return;
                              }}}}});
    runTask(CompositionRoot::postLogin("3"));
    EXPECT_THROW(runTask(CompositionRoot::teardownAccount()), std::runtime_error);
    EXPECT_TRUE(CompositionRoot::isPostLoginDone());
    EXPECT_FALSE(CompositionRoot::isTearingDown());
    runTask(CompositionRoot::teardownAccount());
    EXPECT_FALSE(CompositionRoot::isPostLoginDone());
    EXPECT_EQ(ran, QStringList({"first(3)", "first()"}));
}

TEST_F(AccountLifecycleTest, APostLoginOverAStillSetUpLoginTearsItDownFirst) {
    bootstrap({{.subsystem = "harness",
                .postLogin = {{PostLoginPhase::harnessServices, note("register")}},
                .teardown = {{TeardownPhase::harnessServices, note("unregister")}}}});
    runTask(CompositionRoot::postLogin("1"));
    runTask(CompositionRoot::postLogin("2"));
    EXPECT_EQ(ran, QStringList({"register(1)", "unregister(1)", "register(2)"}));
    EXPECT_EQ(CompositionRoot::currentAccountId(), "2");
}

// A second "loginSuccess" while the post-login of the first still runs starts nothing of its
// own: for the same account it shares the first one's set-up, another account follows it.
TEST_F(AccountLifecycleTest, APostLoginWhileOneRunsWaitsForItAndThenFollowsIt) {
    bootstrapSlowSandbox();
    auto first = CompositionRoot::postLogin("4");
    auto sameAccount = CompositionRoot::postLogin("4");
    auto otherAccount = CompositionRoot::postLogin("5");
    EXPECT_EQ(ran, QStringList{"sandbox(4)"});
    EXPECT_TRUE(CompositionRoot::isPostLoggingIn());
    release.complete(true);
    runTask(std::move(first));
    runTask(std::move(sameAccount));
    runTask(std::move(otherAccount));
    EXPECT_EQ(ran,
              QStringList({"sandbox(4)", "registry(4)", "off(4)", "sandbox(5)", "registry(5)"}));
    EXPECT_EQ(CompositionRoot::currentAccountId(), "5");
    EXPECT_TRUE(CompositionRoot::isPostLoginDone());
    EXPECT_FALSE(CompositionRoot::isPostLoggingIn());
}

// The token runs out while a post-login step waits for the server: the teardown stops the
// post-login after that step and then releases what it set up; a repeated login of the same
// account gives up, and a login asked after the teardown follows it.
TEST_F(AccountLifecycleTest, ATeardownDuringAPostLoginStopsItAndAlwaysRuns) {
    bootstrapSlowSandbox();
    auto login = CompositionRoot::postLogin("4");
    auto repeated = CompositionRoot::postLogin("4");
    auto teardown = CompositionRoot::teardownAccount();
    auto later = CompositionRoot::postLogin("5");
    EXPECT_EQ(ran, QStringList{"sandbox(4)"});
    EXPECT_FALSE(CompositionRoot::isPostLoginDone());

    testing_support::LogCapture log;
    release.complete(true);
    runTask(std::move(login));
    runTask(std::move(repeated));
    runTask(std::move(teardown));
    runTask(std::move(later));
    EXPECT_EQ(ran, QStringList({"sandbox(4)", "off(4)", "sandbox(5)", "registry(5)"}));
    EXPECT_TRUE(log.contains("postLogin: stopped, the account is being torn down: 4"));
    EXPECT_EQ(CompositionRoot::currentAccountId(), "5");
    EXPECT_TRUE(CompositionRoot::isPostLoginDone());
}

TEST_F(AccountLifecycleTest, ConcurrentTeardownsShareOneRun) {
    framework::Completer<bool> release;
    bootstrap({{.subsystem = "slow",
                .teardown = {
                    {TeardownPhase::accountSandbox, [&](const QString& account) -> QCoro::Task<> {
                         co_await release.future();
                         ran << "cleaned " + account;
                     }}}}});
    runTask(CompositionRoot::postLogin("9"));
    auto first = CompositionRoot::teardownAccount();
    auto second = CompositionRoot::teardownAccount();
    auto postLogin = CompositionRoot::postLogin("10");
    EXPECT_TRUE(CompositionRoot::isTearingDown());
    release.complete(true);
    runTask(std::move(first));
    runTask(std::move(second));
    runTask(std::move(postLogin));
    EXPECT_EQ(ran, QStringList{"cleaned 9"});
    EXPECT_EQ(CompositionRoot::currentAccountId(), "10");
}

TEST_F(AccountLifecycleTest, BootstrapRunsTheEnvironmentBeforeTheCredentialsAndNamesAFailure) {
    QStringList order;
    auto step = [&order](QString what) {
        return [&order, what](framework::ServiceLocator&) -> QCoro::Task<> {
            order << what;
            co_return;
        };
    };
    runTask(CompositionRoot::bootstrap(
        {{.subsystem = "providers",
          .startup = {{StartupPhase::credentials, step("keys")},
                      {StartupPhase::agentFramework, step("manager")}}},
         {.subsystem = "core", .startup = {{StartupPhase::coreServices, step("app store")}}}},
        [&order]() -> QCoro::Task<> {
            order << "environment";
            co_return;
        }));
    EXPECT_EQ(order, QStringList({"app store", "manager", "environment", "keys"}));

    try {
        runTask(CompositionRoot::bootstrap(
            {{.subsystem = "wearables",
              .startup = {{StartupPhase::wearables,
                           [](framework::ServiceLocator&) -> QCoro::Task<> {
                               throw std::runtime_error("no adapter");
                               co_return;
                           }}}}},
            {}));
        FAIL() << "the bootstrap succeeded";
    } catch (const client::StartupError& e) {
        EXPECT_STREQ(e.what(), "wearables: no adapter");
    }
}

}  // namespace
