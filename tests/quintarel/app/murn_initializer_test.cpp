#include "quintarel/app/murn_initializer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include "devserver/endpoints/json_record_store.h"
#include "framework/config/config.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/service_locator.h"
#include "models/api/murn_api.h"
#include "quintarel/app/dream_module.h"
#include "quintarel/app/murn_hub_module.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/shared_knowledge_service.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/data/murn_session_repository.h"
#include "quintarel/network/murn_cloud_api.h"
#include "quintarel/services/daily_report_task.h"
#include "quintarel/services/learning/murn_session_search.h"
#include "quintarel/services/murn_config_service.h"
#include "quintarel/services/murn_context_activator.h"
#include "quintarel/services/murn_sedimentation_service.h"
#include "quintarel/stores/extended_workspace_store.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/murn_cloud_fixture.h"
#include "quintarel/support/murn_profiles.h"
#include "quintarel/sync/murn_sync_store.h"
#include "support/keyring_double.h"
#include "support/log_capture.h"
#include "support/manual_schedule_clock.h"
#include "support/run_task.h"
#include "velmora/core/murn/murn_tool_context.h"
#include "velmora/core/murn/nudge_engine.h"
#include "velmora/core/murn/session_fts_service.h"

namespace quintarel {
namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;
using velmora::NudgeEngine;

// What the hub and dream modules register in these tests.
struct SkillRepositoryMark {};
struct SkillRegistryMark {};
struct HubStoresMark {};
struct DreamRepositoryMark {};
struct DreamServicesMark {};
struct DreamSyncMark {};

// Which of the initializer's own types were registered when a module step ran.
QString registeredNow(framework::ServiceLocator& l) {
    QStringList seen;
    if (l.isRegistered<MurnRepository>()) seen << "MurnRepository";
    if (l.isRegistered<MurnSessionRepository>()) seen << "MurnSessionRepository";
    if (l.isRegistered<MurnSessionSearch>()) seen << "MurnSessionSearch";
    if (l.isRegistered<SharedKnowledgeService>()) seen << "SharedKnowledgeService";
    if (l.isRegistered<DailyReportTask>()) seen << "DailyReportTask";
    if (l.isRegistered<MurnCloudApi>()) seen << "MurnCloudApi";
    if (l.isRegistered<MurnSyncStore>()) seen << "MurnSyncStore";
    if (l.isRegistered<MurnAssetStore>()) seen << "MurnAssetStore";
    return seen.join(',');
}

class RecordingHub : public MurnHubModule {
public:
    void registerSkillRepository(framework::ServiceLocator& l,
                                 std::shared_ptr<velmora::AccountDatabase>) override {
        calls << "skillRepository:" + registeredNow(l);
        l.registerSingleton(std::make_shared<SkillRepositoryMark>());
    }
    void registerSkillRegistry(framework::ServiceLocator& l,
                               std::shared_ptr<MurnDirectoryService>) override {
        calls << "skillRegistry:" + registeredNow(l);
        l.registerSingleton(std::make_shared<SkillRegistryMark>());
    }
    void registerHubStores(framework::ServiceLocator& l, HubContext context) override {
        calls << "hubStores:" + registeredNow(l);
        l.registerSingleton(std::make_shared<HubStoresMark>());
        resourceChanged = context.resourceChanged;
    }
    QCoro::Task<> releaseHubs(framework::ServiceLocator& l) override {
        calls << "releaseHubs";
        if (l.isRegistered<HubStoresMark>()) l.unregister<HubStoresMark>();
        co_return;
    }
    QCoro::Task<> releaseSkills(framework::ServiceLocator& l) override {
        calls << "releaseSkills:" + registeredNow(l);
        if (l.isRegistered<SkillRegistryMark>()) l.unregister<SkillRegistryMark>();
        if (l.isRegistered<SkillRepositoryMark>()) l.unregister<SkillRepositoryMark>();
        co_return;
    }
    QStringList calls;
    ResourceChanged resourceChanged;
};

class RecordingDreams : public DreamModule {
public:
    void registerRepository(framework::ServiceLocator& l,
                            std::shared_ptr<velmora::AccountDatabase>) override {
        calls << "dreamRepository:" + registeredNow(l);
        l.registerSingleton(std::make_shared<DreamRepositoryMark>());
    }
    void registerServices(framework::ServiceLocator& l, std::shared_ptr<MurnStore>,
                          std::shared_ptr<MurnDirectoryService>) override {
        calls << "dreamServices:" + registeredNow(l);
        l.registerSingleton(std::make_shared<DreamServicesMark>());
    }
    void registerCloudSync(framework::ServiceLocator& l, std::shared_ptr<MurnStore>,
                           std::shared_ptr<MurnCloudApi>, std::shared_ptr<MurnDirectoryService>,
                           qint64 userId) override {
        calls << "dreamSync:" + registeredNow(l) + ":" + QString::number(userId);
        l.registerSingleton(std::make_shared<DreamSyncMark>());
    }
    QCoro::Task<DreamRestoreSummary> restoreLatestFromCloud(framework::ServiceLocator&) override {
        calls << "restore";
        co_return DreamRestoreSummary{.murnRunsRestored = 1};
    }
    QCoro::Task<> initializeStore(framework::ServiceLocator& l) override {
        calls << "initializeStore:" + registeredNow(l);
        co_return;
    }
    void startScheduler(framework::ServiceLocator&) override { calls << "startScheduler"; }
    QCoro::Task<> release(framework::ServiceLocator& l) override {
        calls << "release:" + registeredNow(l);
        if (l.isRegistered<DreamSyncMark>()) l.unregister<DreamSyncMark>();
        if (l.isRegistered<DreamServicesMark>()) l.unregister<DreamServicesMark>();
        co_return;
    }
    QCoro::Task<> releaseRepository(framework::ServiceLocator& l) override {
        calls << "releaseRepository:" + registeredNow(l);
        if (l.isRegistered<DreamRepositoryMark>()) l.unregister<DreamRepositoryMark>();
        co_return;
    }
    QStringList calls;
};

// The twenty types of a login without the cloud (the five dream services as one mark).
QStringList localTypes(framework::ServiceLocator& l) {
    QStringList seen;
    const auto add = [&](bool registered, const char* name) {
        if (registered) seen << name;
    };
    add(l.isRegistered<MurnDirectoryService>(), "MurnDirectoryService");
    add(l.isRegistered<ExtendedWorkspaceStore>(), "ExtendedWorkspaceStore");
    add(l.isRegistered<MurnRepository>(), "MurnRepository");
    add(l.isRegistered<DreamRepositoryMark>(), "AutoDreamRepository");
    add(l.isRegistered<SkillRepositoryMark>(), "SkillRepository");
    add(l.isRegistered<MurnSessionRepository>(), "MurnSessionRepository");
    add(l.isRegistered<MurnSessionSearch>(), "MurnSessionSearch");
    add(l.isRegistered<SkillRegistryMark>(), "SkillRegistry");
    add(l.isRegistered<SharedKnowledgeService>(), "SharedKnowledgeService");
    add(l.isRegistered<MurnStore>(), "MurnStore");
    add(l.isRegistered<MurnSedimentationService>(), "MurnSedimentationService");
    add(l.isRegistered<DailyReportTask>(), "DailyReportTask");
    add(l.isRegistered<DreamServicesMark>(), "five dream services");
    add(l.isRegistered<MurnAssetStore>(), "MurnAssetStore");
    add(l.isRegistered<NudgeEngine>(), "NudgeEngine");
    add(l.isRegistered<MurnContextActivator>(), "MurnContextActivator");
    return seen;
}

class MurnInitializerTest : public quintarel_testing::MurnCloudTest {
protected:
    void SetUp() override {
        MurnCloudTest::SetUp();
        hub = std::make_shared<RecordingHub>();
        dreams = std::make_shared<RecordingDreams>();
        locator().registerSingleton<MurnHubModule>(hub);
        locator().registerSingleton<DreamModule>(dreams);
        locator().registerSingleton<framework::ScheduleClock>(clock);
        locator().registerSingleton(murnApi);
        locator().registerSingleton(dioClient);
        preferences = runTask(framework::PreferenceStore::open(
            path("prefs"), {}, std::make_shared<testing_support::KeyringDouble>()));
        locator().registerSingleton(preferences);
    }
    void TearDown() override {
        runTask(MurnInitializer::reset());
        locator().reset();
        MurnCloudTest::TearDown();
    }
    static framework::ServiceLocator& locator() { return framework::getIt(); }
    void login(const QString& accountId) {
        runTask(MurnInitializer::initialize(accountDir(), accountId, db, 9, QStringLiteral("t1")));
    }
    std::shared_ptr<MurnStore> murns() { return locator().get<MurnStore>(); }
    QString toolContextId() {
        return locator().isRegistered<velmora::MurnToolContext>()
                   ? locator().get<velmora::MurnToolContext>()->murnId
                   : QString();
    }

    std::shared_ptr<RecordingHub> hub;
    std::shared_ptr<RecordingDreams> dreams;
    std::shared_ptr<framework::PreferenceStore> preferences;
};

TEST_F(MurnInitializerTest, ALoginCreatesTheDefaultMurnRegistersInOrderAndActivatesIt) {
    login(QString::number(userId));
    const auto store = murns();
    ASSERT_EQ(store->murns().size(), 1);
    const models::MurnProfile murn = store->murns()[0];
    EXPECT_EQ(murn.type, models::MurnType::defaultPrivate);
    EXPECT_EQ(store->activeMurnId(), murn.id);
    EXPECT_EQ(server->requestsTo("/workbench/saveMurnConfig").first().body["configJson"],
              R"({"auto_memory":true,"privacy_level":"standard","preferred_model":null})");

    EXPECT_EQ(hub->calls,
              (QStringList{
                  "releaseHubs",
                  "releaseSkills:",
                  "skillRepository:MurnRepository",
                  "skillRegistry:MurnRepository,MurnSessionRepository,MurnSessionSearch",
                  "hubStores:MurnRepository,MurnSessionRepository,MurnSessionSearch,"
                  "SharedKnowledgeService,DailyReportTask,MurnCloudApi",
              }));
    const QString dreamSync =
        "dreamSync:MurnRepository,MurnSessionRepository,MurnSessionSearch,"
        "SharedKnowledgeService,DailyReportTask,MurnCloudApi,MurnSyncStore:" +
        QString::number(userId);
    ASSERT_TRUE(waitUntil([&] { return dreams->calls.size() >= 9; }));
    EXPECT_EQ(dreams->calls.mid(0, 5),
              (QStringList{"release:", "releaseRepository:", "dreamRepository:MurnRepository",
                           "dreamServices:MurnRepository,MurnSessionRepository,MurnSessionSearch,"
                           "SharedKnowledgeService,DailyReportTask",
                           dreamSync}));
    EXPECT_TRUE(dreams->calls.contains("startScheduler"));
    EXPECT_EQ(dreams->calls.filter("initializeStore").size(), 2) << "again after a restore";

    EXPECT_EQ(toolContextId(), QString::number(murn.id));
    const auto assets = locator().get<MurnAssetStore>();
    EXPECT_EQ(assets->loadedDirName(), murn.dir);
    EXPECT_EQ(assets->frozenMemory(), assets->memoryContent());
    EXPECT_EQ(locator().get<ExtendedWorkspaceStore>()->loadedDirName(), murn.dir);
    EXPECT_NE(locator().get<NudgeEngine>(), nullptr);
    EXPECT_TRUE(locator().isRegistered<velmora::SessionFTSService>());
    EXPECT_TRUE(locator().isRegistered<MurnConfigService>());
    EXPECT_EQ(
        locator().get<velmora::SessionFTSService>(),
        std::static_pointer_cast<velmora::SessionFTSService>(locator().get<MurnSessionSearch>()))
        << "the conversation loop searches the index the tools search";
    EXPECT_EQ(store->userLevel().sessionCount, 1) << "a session was recorded";
    EXPECT_TRUE(store->needsOnboarding()) << "a new Murn, onboarding never completed";
    EXPECT_TRUE(QDir(path("accounts/shared/t1/global/memory")).exists());
    EXPECT_TRUE(locator().get<MurnSedimentationService>()->syncStore());
    EXPECT_TRUE(locator().get<MurnSyncStore>()->lastSyncAt()) << "bootstrapped";
}

TEST_F(MurnInitializerTest, SwitchingActivatesTheMurnThatBecameActiveLast) {
    login(QString::number(userId));
    const auto store = murns();
    const auto a =
        runTask(store->createMurn(QString::number(userId), cloud, {.name = "甲", .dir = "jia"}));
    const auto b =
        runTask(store->createMurn(QString::number(userId), cloud, {.name = "乙", .dir = "yi"}));
    ASSERT_TRUE(a && b);
    auto first = store->switchMurn(a->id);
    auto second = store->switchMurn(b->id);
    runTask(std::move(first));
    runTask(std::move(second));
    const auto assets = locator().get<MurnAssetStore>();
    const auto workspaces = locator().get<ExtendedWorkspaceStore>();
    ASSERT_TRUE(waitUntil([&] {
        return toolContextId() == QString::number(b->id) && assets->loadedDirName() == b->dir &&
               workspaces->loadedDirName() == b->dir && !assets->isLoading();
    }));
    waitUntil([] { return false; }, std::chrono::milliseconds(200));  // the first's turn
    EXPECT_EQ(toolContextId(), QString::number(b->id));
    EXPECT_EQ(assets->loadedDirName(), b->dir);
    EXPECT_EQ(workspaces->loadedDirName(), b->dir);

    ASSERT_TRUE(hub->resourceChanged);
    runTask(hub->resourceChanged(b->dir));  // no registry registered: nothing to reload
}

TEST_F(MurnInitializerTest, ADeletedMurnIsRememberedBySyncAndStaysDeleted) {
    login(QString::number(userId));
    const auto store = murns();
    const auto custom =
        runTask(store->createMurn(QString::number(userId), cloud, {.name = "丙", .dir = "bing"}));
    ASSERT_TRUE(custom);
    ASSERT_TRUE(runTask(store->deleteMurn(custom->id)));
    const auto sync = locator().get<MurnSyncStore>();
    ASSERT_TRUE(waitUntil([&] { return sync->state().deletedMurns.contains(custom->id); }));
    runTask(sync->pullRemote());
    EXPECT_FALSE(store->findMurn(custom->id)) << "the server still has it; the pull skips it";
}

TEST_F(MurnInitializerTest, WithoutTheCloudTheLocalTypesAreRegisteredAndNothingIsActivated) {
    for (const char* accountId : {"0", "not-a-number"}) {
        SCOPED_TRACE(accountId);
        testing_support::LogCapture log;
        login(QString::fromLatin1(accountId));
        EXPECT_EQ(localTypes(locator()).size(), 16)
            << localTypes(locator()).join(',').toStdString();
        EXPECT_FALSE(locator().isRegistered<MurnCloudApi>());
        EXPECT_FALSE(locator().isRegistered<MurnConfigService>());
        EXPECT_FALSE(locator().isRegistered<MurnSyncStore>());
        EXPECT_FALSE(locator().isRegistered<HubStoresMark>());
        EXPECT_FALSE(locator().isRegistered<DreamSyncMark>());
        EXPECT_FALSE(locator().isRegistered<velmora::MurnToolContext>());
        EXPECT_TRUE(
            log.contains("MurnInitializer: MurnApi not available, starting with empty murn list"));
        EXPECT_TRUE(log.contains("MurnInitializer: done — 0 murns loaded, active=null"));
        EXPECT_TRUE(server->requestsTo("/workbench/queryMurnProfileList").isEmpty());
    }
    locator().unregister<models::MurnApi>();
    login(QString::number(userId));
    EXPECT_FALSE(locator().isRegistered<MurnSyncStore>()) << "no MurnApi";
    murns()->upsertMurnProfile(quintarel_testing::customMurn(5, "c5"));
    ASSERT_TRUE(waitUntil([&] { return toolContextId() == "5"; })) << "the reaction follows";
}

TEST_F(MurnInitializerTest, ResetRemovesEverythingAndChangesNothingWithoutALogin) {
    runTask(MurnInitializer::reset());
    EXPECT_TRUE(locator().isRegistered<models::MurnApi>()) << "only its own types are touched";
    login(QString::number(userId));
    runTask(MurnInitializer::reset());
    EXPECT_TRUE(localTypes(locator()).isEmpty()) << localTypes(locator()).join(',').toStdString();
    EXPECT_FALSE(locator().isRegistered<velmora::MurnToolContext>());
    EXPECT_FALSE(locator().isRegistered<velmora::NudgeEngine>());
    EXPECT_FALSE(locator().isRegistered<velmora::SessionFTSService>());
    EXPECT_FALSE(locator().isRegistered<MurnSyncStore>());
    EXPECT_FALSE(locator().isRegistered<MurnCloudApi>());
    EXPECT_FALSE(locator().isRegistered<MurnConfigService>());
    EXPECT_FALSE(locator().isRegistered<HubStoresMark>());
    EXPECT_FALSE(locator().isRegistered<DreamSyncMark>());
    EXPECT_TRUE(clock->pendingDelays().empty()) << "no poll and no report timer left";
}

TEST_F(MurnInitializerTest, TheDefaultMurnIsCreatedUnlessAnActiveOneExists) {
    const auto profileRecord = [&](const char* type, int status) {
        return Json{{"userId", userId},
                    {"name", "x"},
                    {"type", type},
                    {"product", framework::Config::productLine},
                    {"status", status}};
    };
    const struct {
        const char* what;
        QList<Json> server;
        qsizetype expected;
        bool created;
    } cases[] = {
        {"empty", {}, 1, true},
        {"custom only", {profileRecord("custom", 0)}, 2, true},
        {"inactive default", {profileRecord("default_private", 1)}, 2, true},
        {"active default", {profileRecord("default_private", 0)}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        devserver::JsonRecordStore records(server->database(), "murn_profile");
        for (const Json& r : records.all()) records.remove(r["id"].get<qint64>());
        for (const Json& r : c.server) seedServerRecord("murn_profile", r);
        const int saves = int(server->requestsTo("/workbench/saveMurnProfile").size());
        const auto profiles = runTask(
            MurnInitializer::_ensureDefaultMurn(QString::number(userId), cloud, directory, 9, "t1",
                                                framework::Config::productLine, userId));
        EXPECT_EQ(profiles.size(), c.expected);
        EXPECT_EQ(server->requestsTo("/workbench/saveMurnProfile").size() - saves,
                  c.created ? 1 : 0);
        EXPECT_TRUE(QDir(directory->murnDir(profiles.last().dir)).exists());
    }
    devserver::JsonRecordStore records(server->database(), "murn_profile");
    for (const Json& r : records.all()) records.remove(r["id"].get<qint64>());
    server->injectFault("/workbench/saveMurnConfig", {.httpStatus = 503});
    testing_support::LogCapture log;
    const auto despiteConfig = runTask(MurnInitializer::_ensureDefaultMurn(
        QString::number(userId), cloud, directory, 9, "t1", 1, userId));
    ASSERT_EQ(despiteConfig.size(), 1) << "a failed configuration save does not stop the Murn";
    EXPECT_TRUE(log.contains("MurnInitializer: saveConfig failed (non-fatal): "));
    EXPECT_TRUE(QDir(directory->murnDir(despiteConfig[0].dir)).exists());

    server->injectFault("/workbench/queryMurnProfileList", {.httpStatus = 503});
    EXPECT_TRUE(runTask(MurnInitializer::_ensureDefaultMurn(QString::number(userId), cloud,
                                                            directory, 9, "t1", 1, userId))
                    .isEmpty());
}

}  // namespace
}  // namespace quintarel
