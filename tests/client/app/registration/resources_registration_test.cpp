#include "client/app/registration/resources_registration.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "client/app/app_fixture.h"
#include "client/app/registration/workspace_registration.h"
#include "client/data/stores/account_open_problem.h"
#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/data/app_repository.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/network_module.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "models/api/harness_api.h"
#include "support/log_capture.h"
#include "support/test_files.h"
#include "support/toast_recorder.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/sandbox/sandbox_module.h"
#include "velmora/core/workspace/workspace_manager.h"
#include "velmora/data/storage/account_database.h"
#include "velmora/data/storage/database_helper.h"
#include "velmora/services/harness_multi_lang_sync_service.h"
#include "velmora/services/harness_sync_service.h"
#include "velmora/stores/resource_registry_store.h"

namespace {

using testing_support::runTask;

class ResourcesRegistrationTest : public testing_support::AppTest {
protected:
    void bootstrap() {
        runTask(client::CompositionRoot::bootstrap(
            {client::workspaceRegistration(), client::resourcesRegistration()}, {}));
    }
    velmora::UnifiedPathService& paths() { return velmora::UnifiedPathService::instance(); }
};

TEST_F(ResourcesRegistrationTest, LoginSetsUpTheAccountAndPreloadsTheRegistryAndLogoutReleasesIt) {
    auto& locator = framework::getIt();
    auto store = std::make_shared<velmora::ResourceRegistryStore>();
    locator.registerSingleton(store);
    bootstrap();
    testing_support::writeFile(
        paths().getSystemDir() + "/" + framework::Config::defaultMerchant + "/zh/skills/a/SKILL.md",
        "---\nname: triage\ndescription: d\n---\nSteps");
    testing_support::writeFile(paths().getAccountDir("7") + "/murns/default/skills/n/SKILL.md",
                               "---\nname: notes\ndescription: d\n---\nKeep notes");

    testing_support::LogCapture log;
    runTask(client::CompositionRoot::postLogin(QStringLiteral("7")));
    int at = 0;
    for (const char* text :
         {"=== Account initialization: 7 ===", "[1/6] Creating account directory structure...",
          "[2/6] Switching database to account DB...",
          "[3/6] Setting PathResolver account context...", "[4/6] Reloading workspace registry...",
          "[5/7] Ensuring supervisor workspace...", "[6/7] Preloading ResourceRegistry...",
          "[7/8] Loading plugins...", "[8/8] Initializing skills...",
          "=== Account initialized: 7 ✅ ==="}) {
        const auto it =
            std::find(log.lines().begin() + at, log.lines().end(), QString::fromUtf8(text));
        ASSERT_NE(it, log.lines().end()) << text;
        at = int(it - log.lines().begin());
    }
    EXPECT_TRUE(QFileInfo(paths().getAccountWorkspaceDir("7") + "/projects").isDir());
    auto handle = runTask(velmora::DatabaseHelper::instance().database());
    EXPECT_EQ(handle->path(), paths().getAccountDatabasePath("7"));
    EXPECT_EQ(velmora::WorkspaceManager::instance().currentAccount(), "7");

    auto registry = locator.get<velmora::ResourceRegistry>();
    EXPECT_TRUE(registry->isPreloaded());
    EXPECT_EQ(store->attachedRegistry(), registry);
    ASSERT_EQ(store->skills().size(), 1);
    EXPECT_EQ(store->skills().first().name, QStringLiteral("triage"));
    EXPECT_EQ(registry->murnInstalledSkills("default").size(), 1);
    EXPECT_TRUE(log.contains("ResourceRegistry language setup failed (non-fatal): "))
        << "no language store here; the login goes on";

    testing_support::writeFile(paths().getAccountDir("7") + "/murns/default/skills/m/SKILL.md",
                               "---\nname: more\ndescription: d\n---\nMore");
    auto module = locator.get<velmora::SandboxModule>();
    runTask(module->reloadMurnResources("7", "default"));
    EXPECT_EQ(registry->murnInstalledSkills("default").size(), 2);

    runTask(client::CompositionRoot::teardownAccount());
    EXPECT_EQ(velmora::WorkspaceManager::instance().currentAccount(), std::nullopt);
    EXPECT_THROW(handle->query("SELECT 1"), framework::StateError);
    EXPECT_EQ(store->attachedRegistry(), nullptr);
    EXPECT_FALSE(registry->isPreloaded()) << "reset";
    EXPECT_TRUE(log.contains("=== Account cleanup complete ==="));

    runTask(client::CompositionRoot::postLogin(QStringLiteral("7")));
    EXPECT_EQ(locator.get<velmora::ResourceRegistry>(), registry) << "kept across logins";
    runTask(client::CompositionRoot::teardownAccount());
}

TEST_F(ResourcesRegistrationTest, AFailingAccountStartReportsItsErrorAndTheLoginGoesOn) {
    bootstrap();
    // The account folder's place is taken by a file, so the account database cannot be made.
    QDir().mkpath(paths().getAccountsRoot());
    QFile blocker(paths().getAccountDir("9"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto module = framework::getIt().get<velmora::SandboxModule>();
    testing_support::LogCapture log;
    const velmora::AccountInitializationResult result = runTask(module->initializeForAccount("9"));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(log.contains("Account initialization failed for 9"));
    EXPECT_FALSE(log.contains("[3/6] Setting PathResolver account context..."));
    // The user reads the cause, the folder, and what to do, not only the log.
    for (const QString& told :
         {QStringLiteral("无法写入"), paths().getAccountDir("9"), QStringLiteral("重新登录")}) {
        EXPECT_TRUE(result.error.contains(told)) << result.error.toStdString();
    }
    // The home page's notice says so until the account opens, not a toast that passes.
    auto problem = framework::getIt().get<client::AccountOpenProblem>();
    testing_support::ToastRecorder toasts;
    runTask(client::CompositionRoot::postLogin(QStringLiteral("9")));
    EXPECT_TRUE(client::CompositionRoot::isPostLoginDone());
    EXPECT_EQ(problem->notice(), result.error);
    EXPECT_FALSE(toasts.toasts.contains(result.error)) << toasts.toasts.join('\n').toStdString();

    runTask(client::CompositionRoot::teardownAccount());
    EXPECT_EQ(problem->notice(), std::nullopt) << "signed out";
    runTask(client::CompositionRoot::postLogin(QStringLiteral("9")));
    EXPECT_EQ(problem->notice(), result.error) << "the cause is still there";
    runTask(client::CompositionRoot::teardownAccount());
    ASSERT_TRUE(QFile::remove(paths().getAccountDir("9")));
    runTask(client::CompositionRoot::postLogin(QStringLiteral("9")));
    EXPECT_EQ(problem->notice(), std::nullopt) << "the cause is gone: the account opens";
    runTask(client::CompositionRoot::teardownAccount());
}

TEST_F(ResourcesRegistrationTest, TheRegistryFollowsTheEditionFromLoginToTeardown) {
    auto prefStore = runTask(
        framework::PreferenceStore::open(options.preferencesFolder, {}, options.keyringService));
    auto languages =
        std::make_shared<framework::LanguageStore>(std::make_shared<framework::AppRepository>(
            std::make_shared<framework::SharedPreferenceHelper>(prefStore)));
    framework::getIt().registerSingleton(languages);
    bootstrap();
    runTask(client::CompositionRoot::postLogin(QStringLiteral("7")));
    auto registry = framework::getIt().get<velmora::ResourceRegistry>();
    EXPECT_EQ(registry->activeLanguage(), languages->code().toLower());
    runTask(languages->changeLanguage(QStringLiteral("en_US"), QStringLiteral("EN")));
    EXPECT_EQ(registry->activeLanguage(), QStringLiteral("en"));
    runTask(client::CompositionRoot::teardownAccount());
    runTask(languages->changeLanguage(QStringLiteral("zh_CN"), QStringLiteral("law")));
    EXPECT_EQ(registry->activeLanguage(), QStringLiteral("zh")) << "reset, and no longer followed";
}

// Runs may outlive the logout: both package syncs, this language's and the other languages',
// are let go, so neither installs into or registers for whoever signs in next.
TEST_F(ResourcesRegistrationTest, ALogoutReleasesBothPackageSyncs) {
    auto prefStore = runTask(
        framework::PreferenceStore::open(options.preferencesFolder, {}, options.keyringService));
    auto& locator = framework::getIt();
    auto prefs = std::make_shared<framework::SharedPreferenceHelper>(prefStore);
    locator.registerSingleton(prefs);
    locator.registerSingleton(std::make_shared<framework::LanguageStore>(
        std::make_shared<framework::AppRepository>(prefs)));
    locator.registerSingleton(
        std::make_shared<models::HarnessApi>(std::make_shared<framework::DioClient>(
            framework::NetworkModule::provideDio(prefs, std::make_shared<framework::AppStore>()))));
    bootstrap();
    runTask(client::CompositionRoot::postLogin(QStringLiteral("7")));
    auto sync = locator.get<velmora::HarnessSyncService>();
    auto otherLanguages = locator.get<velmora::HarnessMultiLangSyncService>();
    EXPECT_FALSE(sync->isReleased());
    EXPECT_FALSE(otherLanguages->syncService().isReleased());
    runTask(client::CompositionRoot::teardownAccount());
    EXPECT_TRUE(sync->isReleased());
    EXPECT_TRUE(otherLanguages->syncService().isReleased());
}

}  // namespace
