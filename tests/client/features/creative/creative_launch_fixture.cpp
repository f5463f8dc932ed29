#include "creative_launch_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "framework/config/config.h"
#include "framework/stores/language_type.h"
#include "models/api/harness_api.h"
#include "support/keyring_double.h"
#include "velmora/core/path/path_resolver.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/core/workspace/workspace_manager.h"
#include "velmora/data/storage/database_helper.h"
#include "velmora/services/harness_package_directories.h"
#include "velmora/services/harness_sync_service.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"

namespace creative_testing {

namespace {

// The edition of the stand-in's seeded release ("zh").
constexpr int kSeededLanguage = 9;

void resetSingletons() {
    velmora::WorkspaceManager::instance().resetForTesting();
    velmora::DatabaseHelper::instance().resetForTesting();
    velmora::PathResolver::instance().resetForTesting();
    velmora::UnifiedPathService::instance().clearCache();
}

}  // namespace

CreativeLaunchTest::CreativeLaunchTest() = default;
CreativeLaunchTest::~CreativeLaunchTest() = default;

void CreativeLaunchTest::SetUp() {
    keyring = std::make_shared<testing_support::KeyringDouble>();
    _savedHome = qgetenv("HOME");
    qputenv("HOME", _home.path().toUtf8());
    resetSingletons();
    AuthStoreTest::SetUp();
    workspaceStore = std::make_shared<velmora::WorkspaceStore>();
    tools = std::make_shared<velmora::ToolManager>(std::make_shared<velmora::TodoListStore>(),
                                                   workspaceStore);
    execution = std::make_shared<velmora::AgentExecutionStore>(locator);
    messages = std::make_shared<velmora::MessageStore>(locator, tools, execution);
    locator.registerSingleton(workspaceStore);
    locator.registerSingleton(execution);
    locator.registerSingleton(messages);
    registry = std::make_unique<velmora::ResourceRegistry>(
        velmora::UnifiedPathService::instance(), std::make_shared<velmora::PluginLoader>());
}

void CreativeLaunchTest::TearDown() {
    registry.reset();
    messages.reset();
    execution.reset();
    tools.reset();
    workspaceStore.reset();
    AuthStoreTest::TearDown();
    resetSingletons();
    qputenv("HOME", _savedHome);
}

QString CreativeLaunchTest::loginAccount() {
    loginDemo();
    const QString accountId = QString::number(store->userId());
    testing_support::runTask(velmora::DatabaseHelper::instance().initForAccount(accountId));
    return accountId;
}

QString CreativeLaunchTest::systemScenariosDir() const {
    return velmora::HarnessPackageDirectories(
               velmora::UnifiedPathService::instance().getSystemDir(),
               server->settings().demoTenantCode)
        .scenarios(kSeededLanguage);
}

void CreativeLaunchTest::syncSeededRelease() {
    velmora::HarnessSyncOptions options;
    options.systemDir = velmora::UnifiedPathService::instance().getSystemDir();
    velmora::HarnessSyncService sync(std::make_shared<models::HarnessApi>(dio), prefs, nullptr,
                                     options);
    testing_support::runTask(sync.syncManifest(std::nullopt, false, kSeededLanguage));
}

void CreativeLaunchTest::installVariant(Variant variant, bool intoAccount) {
    const QString root = intoAccount
                             ? velmora::UnifiedPathService::instance().getAccountScenariosDir(
                                   QString::number(store->userId()))
                             : systemScenariosDir();
    const QString folder = QDir(root).filePath(devserver::CreativeBenchScenarioPackage::id);
    QDir(folder).removeRecursively();
    for (const auto& [path, bytes] : devserver::CreativeBenchScenarioPackage::files(variant)) {
        const QString target = QDir(folder).filePath(path);
        QDir().mkpath(QFileInfo(target).path());
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << target.toStdString();
        file.write(bytes);
    }
}

void CreativeLaunchTest::preloadRegistry() {
    // The application activates the edition's language; the registry's default is another.
    registry->activateLanguage(framework::LanguageType::toCode(kSeededLanguage).toLower());
    testing_support::runTask(
        registry->preloadAll(QString::number(store->userId()), server->settings().demoTenantCode));
}

}  // namespace creative_testing
