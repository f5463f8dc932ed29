#include "quintarel/stores/murn_plugin_hub_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QStringList>

#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "models/api/murn_api.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/network/plugin_hub_api.h"
#include "quintarel/stores/murn_store.h"
#include "support/keyring_double.h"
#include "support/network_fixture.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/data/storage/account_database.h"
#include "velmora/support/hostile_archives.h"

namespace quintarel {
namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;
using velmora_testing::treeOf;

constexpr const char* kHubPage = "/workbench/queryPluginMarketPage";

// The toolbox store over the stand-in's hub and package host, real plug-in folders and real
// preferences.
class MurnPluginHubStoreTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        const QString file = dir.filePath("7_v3.db");
        db = std::make_shared<velmora::AccountDatabase>(framework::openSqliteDatabase(file, false),
                                                        file);
        MurnDbMigration::run(*db);
        directory = std::make_shared<MurnDirectoryService>(dir.filePath("account"));
        preferences = runTask(framework::PreferenceStore::open(
            dir.filePath("prefs"), {}, std::make_shared<testing_support::KeyringDouble>()));
        hub = std::make_shared<PluginHubApi>(dioClient, preferences);
        murns =
            std::make_shared<MurnStore>(directory, std::make_shared<MurnRepository>(db), nullptr);
        first = saveMurn(models::MurnType::defaultPrivate, "default");
        second = saveMurn(models::MurnType::custom, "c2");
        store = makeStore(murns);
    }
    void TearDown() override {
        store.reset();
        NetworkTest::TearDown();
    }

    models::MurnProfile saveMurn(models::MurnType type, const QString& dirName) {
        models::MurnApi api(dioClient);
        auto profile = models::MurnProfile::defaultMurn(
            1, QStringLiteral("demo"), 1, QString::number(server->database().demoAccountId()));
        profile.type = type;
        profile.dir = dirName;
        profile.name = dirName;
        const auto saved = runTask(api.saveMurnProfile(profile));
        EXPECT_TRUE(saved);
        runTask(directory->initializeMurnDirectories(saved->dir));
        return *saved;
    }
    std::shared_ptr<MurnPluginHubStore> makeStore(std::shared_ptr<MurnStore> murnStore) {
        return std::make_shared<MurnPluginHubStore>(
            std::move(murnStore), directory,
            [this](QString dirName) -> QCoro::Task<> {
                reloads.append(dirName);
                co_return;
            },
            hub);
    }
    void start() {
        runTask(murns->initialize({first, second}));
        runTask(store->initialize());
        while (store->hasMore()) runTask(store->loadMore());
    }
    const HubPluginItem* item(const QString& id) const {
        for (const auto& i : store->plugins()) {
            if (i.pluginId == id) return &i;
        }
        return nullptr;
    }
    QString pluginDir(const QString& id) const { return directory->murnPluginDir(first.dir, id); }
    std::optional<QString> storedIds() const {
        return preferences->getString(
            framework::Preferences::murnPluginHub(QString::number(first.id)));
    }

    QTemporaryDir dir;
    std::shared_ptr<velmora::AccountDatabase> db;
    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<framework::PreferenceStore> preferences;
    std::shared_ptr<PluginHubApi> hub;
    std::shared_ptr<MurnStore> murns;
    std::shared_ptr<MurnPluginHubStore> store;
    models::MurnProfile first;
    models::MurnProfile second;
    QStringList reloads;
};

TEST_F(MurnPluginHubStoreTest, PagesInAndAFailedRefreshKeepsTheList) {
    QSignalSpy appended(store.get(), &MurnPluginHubStore::pluginsAppended);
    start();
    EXPECT_EQ(store->plugins().size(), 25);
    EXPECT_EQ(store->currentPage(), 3);
    EXPECT_FALSE(store->hasMore());
    ASSERT_EQ(appended.size(), 1);
    EXPECT_EQ(appended.first(), (QList<QVariant>{20, 5}));

    server->injectFault(kHubPage, devserver::Fault{.envelopeCode = 500, .errorMsg = "down"});
    runTask(store->loadPlugins(true));
    EXPECT_EQ(store->plugins().size(), 25);
    EXPECT_EQ(store->currentPage(), 1);
    EXPECT_TRUE(store->hasMore());
    EXPECT_EQ(store->pluginError(), "加载失败，请检查网络后重试");

    // A group chosen while a page is on its way is loaded after it.
    const qsizetype before = server->requestsTo(kHubPage).size();
    server->queueDelays(kHubPage, {300});
    store->setKeyword("tool");
    ASSERT_TRUE(waitUntil([&] { return store->isLoading(); }));
    store->setGroup(framework::HarnessPackageGroup::research);
    ASSERT_TRUE(waitUntil(
        [&] { return server->requestsTo(kHubPage).size() == before + 2 && !store->isLoading(); }));
    EXPECT_EQ(server->requestsTo(kHubPage).last().body["groupId"], "research");
    EXPECT_FALSE(store->pluginError());
    for (const auto& i : store->plugins()) EXPECT_EQ(i.groupId, "research");
}

TEST_F(MurnPluginHubStoreTest, ArchivePluginsInstallOnlyWithTheirDigest) {
    start();
    for (const QString id : {"root-plugin", "wrapped-plugin", "upper-digest-plugin"}) {
        SCOPED_TRACE(id.toStdString());
        runTask(store->installPlugin(id));
        EXPECT_EQ(item(id)->installState, InstallState::installed);
        EXPECT_TRUE(QFile::exists(pluginDir(id) + "/plugin.json"));
        EXPECT_TRUE(store->installedPluginIds().contains(id));
    }
    EXPECT_FALSE(storedIds()) << "the archive route writes no preference";
    EXPECT_EQ(reloads, QStringList(3, "default"));

    testing_support::LogCapture logs;
    runTask(store->installPlugin("undigested-plugin"));
    EXPECT_EQ(item("undigested-plugin")->installState, InstallState::error);
    EXPECT_TRUE(logs.contains("Package digest required"));
    EXPECT_FALSE(QFileInfo::exists(pluginDir("undigested-plugin")));
    EXPECT_FALSE(store->installedPluginIds().contains("undigested-plugin"));
    EXPECT_TRUE(server->http().requestsTo("/pkg/undigested-plugin.zip").isEmpty());
}

TEST_F(MurnPluginHubStoreTest, AgentPluginsGetTheirFilesOrFailWithoutAgents) {
    start();
    runTask(store->installPlugin("agent-planner"));
    EXPECT_EQ(item("agent-planner")->installState, InstallState::installed);
    EXPECT_EQ(treeOf(pluginDir("agent-planner")),
              (QStringList{".plugin.json", "agents", "agents/planner.md", "agents/reviewer.md",
                           "plugin.json"}));
    EXPECT_TRUE(testing_support::contentOf(pluginDir("agent-planner") + "/agents/planner.md")
                    .contains("# planner"));
    const Json meta = Json::parse(
        testing_support::contentOf(pluginDir("agent-planner") + "/.plugin.json").toStdString());
    QStringList keys;
    for (auto it = meta.begin(); it != meta.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    EXPECT_EQ(keys, (QStringList{"pluginId", "version", "installedAt", "agentNames"}));
    EXPECT_EQ(meta["agentNames"], Json::array({"planner", "reviewer"}));
    EXPECT_FALSE(meta["installedAt"].get<QString>().contains('Z'));
    EXPECT_EQ(storedIds(), "[\"agent-planner\"]");

    // The loader of the namespace reload takes the agents of both routes.
    runTask(store->installPlugin("root-plugin"));
    QStringList loaded;
    const auto plugins =
        runTask(velmora::PluginLoader().loadPlugins(directory->murnPluginsRoot(first.dir)));
    for (const velmora::VelmicPlugin& plugin : plugins) {
        for (const velmora::PluginComponent& component : plugin.components) {
            if (const auto* agent = std::get_if<velmora::AgentComponent>(&component))
                loaded.append(agent->name);
        }
    }
    loaded.sort();
    EXPECT_EQ(loaded, (QStringList{"planner", "reviewer", "root-agent"}));
    EXPECT_EQ(storedIds(), "[\"agent-planner\"]");

    runTask(store->installPlugin("agent-empty"));
    EXPECT_EQ(item("agent-empty")->installState, InstallState::error);
    EXPECT_FALSE(QFileInfo::exists(pluginDir("agent-empty")));
    EXPECT_EQ(storedIds(), "[\"agent-planner\"]");

    runTask(store->installPlugin("gone"));
    EXPECT_FALSE(store->installedPluginIds().contains("gone"));
}

TEST_F(MurnPluginHubStoreTest, BothKindsStayMarkedAndUninstallRemovesTheirFolders) {
    start();
    runTask(store->installPlugin("root-plugin"));
    runTask(store->installPlugin("agent-planner"));

    auto fresh = makeStore(murns);
    runTask(fresh->initialize());
    EXPECT_EQ(fresh->installedPluginIds(), (QSet<QString>{"root-plugin", "agent-planner"}));

    for (const QString id : {"agent-planner", "root-plugin"}) {
        SCOPED_TRACE(id.toStdString());
        runTask(store->uninstallPlugin(id));
        EXPECT_EQ(item(id)->installState, InstallState::notInstalled);
        EXPECT_FALSE(QFileInfo::exists(pluginDir(id)));
        EXPECT_FALSE(store->installedPluginIds().contains(id));
    }
    EXPECT_EQ(storedIds(), "[]");
}

// The folder goes first; a stored agent name that is no file name then fails the uninstall.
TEST_F(MurnPluginHubStoreTest, AnUninstallThatFailsAfterTheFolderWentShowsItNotInstalled) {
    start();
    runTask(store->installPlugin("agent-planner"));
    ASSERT_EQ(item("agent-planner")->installState, InstallState::installed);
    ASSERT_TRUE(runTask(preferences->setString(
        framework::Preferences::murnPluginAgents(QString::number(first.id), "agent-planner"),
        "[\"../escape\"]")));

    runTask(store->uninstallPlugin("agent-planner"));
    EXPECT_FALSE(QFileInfo::exists(pluginDir("agent-planner")));
    EXPECT_EQ(item("agent-planner")->installState, InstallState::notInstalled);
    EXPECT_FALSE(store->installedPluginIds().contains("agent-planner"));
    // The saved list holds what is on disk, so the next refresh shows the same.
    EXPECT_EQ(storedIds(), "[]");
    auto fresh = makeStore(murns);
    runTask(fresh->initialize());
    EXPECT_FALSE(fresh->installedPluginIds().contains("agent-planner"));
}

TEST_F(MurnPluginHubStoreTest, HostileIdsAndAgentNamesTouchNothing) {
    runTask(murns->initialize({first, second}));
    const Json records = Json::array(
        {Json{{"pluginId", "../x"}}, Json{{"pluginId", "a\\b"}}, Json{{"pluginId", "named"}}});
    server->injectFault(
        kHubPage,
        devserver::Fault{.body = QByteArray::fromStdString(
                             Json{{"code", 200}, {"data", {{"records", records}}}}.dump())});
    runTask(store->initialize());
    ASSERT_EQ(store->plugins().size(), 3);
    const QStringList before = treeOf(dir.filePath("account"));
    for (const QString id : {"../x", "a\\b"}) {
        runTask(store->installPlugin(id));
        EXPECT_EQ(item(id)->installState, InstallState::error);
        runTask(store->uninstallPlugin(id));
    }
    EXPECT_TRUE(server->requestsTo("/workbench/getPluginAgents/../x").isEmpty());

    server->injectFault("/workbench/getPluginAgents/named",
                        devserver::Fault{.body = R"({"code":200,"data":[
                            {"name":"fine","content":"x"},{"name":"../escape","content":"x"}]})"});
    runTask(store->installPlugin("named"));
    EXPECT_EQ(item("named")->installState, InstallState::error);
    EXPECT_EQ(treeOf(dir.filePath("account")), before);
}

TEST_F(MurnPluginHubStoreTest, ASwitchRemarksTheListForTheNewMurn) {
    start();
    runTask(store->installPlugin("agent-planner"));
    QSignalSpy changed(store.get(), &MurnPluginHubStore::pluginChanged);
    runTask(murns->switchMurn(second.id));
    runTask(store->onMurnSwitch());
    EXPECT_EQ(store->activeMurnDirName(), second.dir);
    EXPECT_EQ(item("agent-planner")->installState, InstallState::notInstalled);
    EXPECT_EQ(changed.size(), 1);
    runTask(murns->switchMurn(first.id));
    runTask(store->onMurnSwitch());
    EXPECT_EQ(item("agent-planner")->installState, InstallState::installed);
}

TEST_F(MurnPluginHubStoreTest, WithoutAnyMurnInitializeWaitsForTheNextCall) {
    auto empty =
        std::make_shared<MurnStore>(directory, std::make_shared<MurnRepository>(db), nullptr);
    store = makeStore(empty);
    testing_support::LogCapture logs;
    runTask(store->initialize());
    EXPECT_TRUE(logs.contains("MurnPluginHubStore: initialize skipped, no active murn"));
    EXPECT_TRUE(server->requestsTo(kHubPage).isEmpty());
    runTask(empty->initialize({first}));
    runTask(store->initialize());
    EXPECT_EQ(store->plugins().size(), 20);
}

TEST_F(MurnPluginHubStoreTest, TextFormListsEveryValueInOrder) {
    EXPECT_EQ(store->toString(),
              "plugins: [],\nisLoading: false,\nhasMore: true,\ncurrentPage: 1,\n"
              "pluginError: null,\nkeyword: ,\nselectedGroup: null,\nactiveMurnId: null,\n"
              "activeMurnDirName: null,\ninstalledPluginIds: {}\n    ");
    runTask(murns->initialize({first, second}));
    runTask(store->initialize());
    const QStringList lines = store->toString().split(",\n");
    ASSERT_EQ(lines.size(), 10);
    EXPECT_TRUE(lines[0].startsWith("plugins: [")) << lines[0].toStdString();
    EXPECT_EQ(lines[3], "currentPage: 2");
    EXPECT_EQ(lines[7], "activeMurnId: " + QString::number(first.id));
    EXPECT_EQ(lines[8], "activeMurnDirName: default");
}

}  // namespace
}  // namespace quintarel
