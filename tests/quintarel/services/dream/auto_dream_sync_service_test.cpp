#include "quintarel/services/dream/auto_dream_sync_service.h"

#include <gtest/gtest.h>

#include "devserver/dev_server.h"
#include "devserver/endpoints/murn_endpoints.h"
#include "framework/core/clock.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/sqlite_row_json.h"
#include "quintarel/services/dream/auto_dream_meta_queue.h"
#include "quintarel/services/dream/auto_dream_repository.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/murn_cloud_fixture.h"
#include "quintarel/support/murn_profiles.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {
namespace {

using framework::Json;
using testing_support::runTask;

const char* const kPushPath = "/workbench/pushMurnDreamSync";
const char* const kPullPath = "/workbench/pullMurnDreamSync";

QDateTime syncAt(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms); }

class AutoDreamSyncTest : public quintarel_testing::MurnCloudTest {
protected:
    void SetUp() override {
        MurnCloudTest::SetUp();
        dreams = std::make_shared<AutoDreamRepository>(db);
        metaQueue = std::make_shared<AutoDreamMetaQueue>(directory);
        sync = make(userId);
        runTask(directory->initDreamRoot());
    }
    void TearDown() override {
        sync.reset();
        dreams.reset();
        MurnCloudTest::TearDown();
    }
    std::shared_ptr<AutoDreamSyncService> make(qint64 user) {
        return std::make_shared<AutoDreamSyncService>(user, cloud, directory, dreams, store,
                                                      metaQueue);
    }
    // A completed, pending run with its own copy in dream/runs.
    void addRun(const QString& id, const QString& scope = "account", const QString& text = "# 旧梦",
                qint64 updatedMs = 1'000) {
        AutoDreamRunRecord run;
        run.id = id;
        run.scope = scope;
        if (scope == "murn") run.murnId = id.section(':', 1);
        run.status = AutoDreamStatus::completed;
        run.scheduledFor = run.startedAt = run.createdAt = syncAt(500);
        run.updatedAt = syncAt(updatedMs);
        run.completedAt = syncAt(900);
        run.inputWatermark = syncAt(800);
        runTask(dreams->insertRun(run));
        const QString copy = scope == "murn" ? id.section(':', 0, 0) + "__" + *run.murnId : id;
        testing_support::writeFile(accountDir() + "/dream/runs/" + copy + ".md", text.toUtf8());
    }
    AutoDreamRunRecord row(const QString& id) {
        const QList<framework::SqliteRow> rows =
            db->query("SELECT * FROM murn_dream_runs WHERE id = ?", id);
        return AutoDreamRunRecord::fromDbMap(rows.isEmpty() ? Json::object()
                                                            : rowToJson(rows.first()));
    }
    void seedCloudRun(Json run) {
        run["runId"] = run["id"];
        run.erase("id");
        seedServerRecord("murn_dream_run", run);
    }

    std::shared_ptr<AutoDreamRepository> dreams;
    std::shared_ptr<AutoDreamMetaQueue> metaQueue;
    std::shared_ptr<AutoDreamSyncService> sync;
};

TEST_F(AutoDreamSyncTest, WithoutAUserNothingIsAsked) {
    addRun("r1");
    const std::shared_ptr<AutoDreamSyncService> anonymous = make(0);
    EXPECT_EQ(runTask(anonymous->pushPendingRuns()), AutoDreamSyncSummary{});
    EXPECT_EQ(runTask(anonymous->restoreLatestFromCloud()), AutoDreamSyncSummary{});
    EXPECT_TRUE(server->requestsTo(kPushPath).isEmpty());
    EXPECT_TRUE(server->requestsTo(kPullPath).isEmpty());
}

TEST_F(AutoDreamSyncTest, APushSendsEachRunsOwnCopyAndMarksItSynced) {
    addRun("old", "account", "# 较早一轮的梦");
    testing_support::writeFile(accountDir() + "/dream/DREAM.md", "# 最新的梦");
    const models::MurnProfile murn = saveServerProfile(quintarel_testing::customMurn(0, "m1"));
    store->upsertMurnProfile(murn);
    addRun("old:" + murn.dir, "murn", "# 助理的梦");

    EXPECT_EQ(runTask(sync->pushPendingRuns()).pushedRuns, 2);
    const QList<devserver::RecordedRequest> pushes = server->requestsTo(kPushPath);
    ASSERT_EQ(pushes.size(), 2);
    EXPECT_EQ(pushes[0].body["scope"], "account");
    EXPECT_FALSE(pushes[0].body.contains("murnId"));
    EXPECT_EQ(pushes[0].body["runs"][0]["outputMarkdown"], "# 较早一轮的梦");
    EXPECT_EQ(pushes[0].body["runs"][0]["metadata"], (Json{{"inputWatermark", 800}}));
    EXPECT_EQ(pushes[0].body["opId"].get<std::string>().size(), 36u);
    EXPECT_EQ(pushes[1].body["scope"], "murn");
    EXPECT_EQ(pushes[1].body["murnId"], murn.id);
    EXPECT_EQ(pushes[1].body["runs"][0]["outputMarkdown"], "# 助理的梦");
    EXPECT_EQ(row("old").syncStatus, AutoDreamSyncStatus::synced);
    EXPECT_EQ(row("old").syncAttempts, 1);
    EXPECT_EQ(row("old:" + murn.dir).syncStatus, AutoDreamSyncStatus::synced);
}

TEST_F(AutoDreamSyncTest, APartialReplyMarksTheFirstRunsAndReturnsTheRestToPending) {
    for (int i = 0; i < 5; ++i) addRun(QString("r%1").arg(i), "account", "# 梦", 1'000 + i);
    server->injectFault(kPushPath, {.body = R"({"code":200,"errorMsg":null,"data":3})"});
    EXPECT_EQ(runTask(sync->pushPendingRuns()).pushedRuns, 3);
    EXPECT_EQ(row("r2").syncStatus, AutoDreamSyncStatus::synced);
    const AutoDreamRunRecord late = row("r3");
    EXPECT_EQ(late.syncStatus, AutoDreamSyncStatus::pending);
    EXPECT_EQ(late.syncError, "Dream sync push partially succeeded: 3/5");
    EXPECT_EQ(late.syncAttempts, 2);
}

TEST_F(AutoDreamSyncTest, RunsThatCannotBeSentStayPending) {
    addRun("lost:nowhere", "murn");
    addRun("blank", "account", "   \n");
    testing_support::LogCapture log;
    EXPECT_EQ(runTask(sync->pushPendingRuns()).pushedRuns, 0);
    EXPECT_TRUE(server->requestsTo(kPushPath).isEmpty());
    const AutoDreamRunRecord lost = row("lost:nowhere");
    EXPECT_EQ(lost.syncStatus, AutoDreamSyncStatus::pending);
    EXPECT_EQ(lost.syncAttempts, 1);
    EXPECT_EQ(lost.syncError,
              "AutoDreamSyncService: skip run lost:nowhere because murn profile "
              "could not be resolved for nowhere");
    EXPECT_EQ(row("blank").syncAttempts, 0);
    EXPECT_EQ(row("blank").syncStatus, AutoDreamSyncStatus::pending);
}

TEST_F(AutoDreamSyncTest, TheStandInRefusesAMurnOfAnotherUser) {
    models::MurnProfile foreign = quintarel_testing::customMurn(987'654, "m9");
    store->upsertMurnProfile(foreign);
    addRun("r:m9", "murn");
    EXPECT_EQ(runTask(sync->pushPendingRuns()).pushedRuns, 0);
    ASSERT_EQ(server->requestsTo(kPushPath).size(), 1);
    const AutoDreamRunRecord refused = row("r:m9");
    EXPECT_EQ(refused.syncStatus, AutoDreamSyncStatus::pending);
    // The refusal reaches the service as a failed call.
    EXPECT_EQ(refused.syncError, "Dream sync push returned empty result");
}

TEST_F(AutoDreamSyncTest, APushAskedForDuringAPushRunsOnceAfterIt) {
    addRun("first");
    QCoro::Task<AutoDreamSyncSummary> running = sync->pushPendingRuns();
    addRun("second", "account", "# 梦", 2'000);
    QCoro::Task<AutoDreamSyncSummary> queuedA = sync->pushPendingRuns();
    QCoro::Task<AutoDreamSyncSummary> queuedB = sync->pushPendingRuns();
    EXPECT_EQ(runTask(std::move(running)).pushedRuns, 1);
    EXPECT_EQ(runTask(std::move(queuedA)).pushedRuns, 1);
    EXPECT_EQ(runTask(std::move(queuedB)).pushedRuns, 1);
    EXPECT_EQ(server->requestsTo(kPushPath).size(), 2);
}

TEST_F(AutoDreamSyncTest, ARestoreWritesTheLatestCompletedRunsOfTheAccountAndEachMurn) {
    const models::MurnProfile murn = saveServerProfile(quintarel_testing::customMurn(0, "m1"));
    store->upsertMurnProfile(murn);
    seedCloudRun({{"id", "acc-old"},
                  {"scope", "account"},
                  {"status", "completed"},
                  {"completedAt", 1'000},
                  {"outputMarkdown", "# 旧"}});
    seedCloudRun({{"id", "acc-new"},
                  {"scope", "account"},
                  {"status", "completed"},
                  {"completed_at", 5'000},
                  {"output_markdown", "  # 账号的梦\n"},
                  {"summary", "Dream 已完成"},
                  {"resultJson", {{"manifest", {{"hash", "abc"}}}}}});
    seedCloudRun({{"id", "acc-failed"},
                  {"scope", "account"},
                  {"status", "failed"},
                  {"completedAt", 9'000},
                  {"outputMarkdown", "# 失败"}});
    seedCloudRun({{"id", "m-run"},
                  {"scope", "murn"},
                  {"murnId", murn.id},
                  {"murnDirName", "../x"},
                  {"status", "completed"},
                  {"completedAt", 4'000},
                  {"outputMarkdown", "# 助理的梦"}});

    const AutoDreamSyncSummary summary = runTask(sync->restoreLatestFromCloud());
    EXPECT_EQ(summary.restoredAccountRuns, 1);
    EXPECT_EQ(summary.restoredMurnRuns, 1);
    EXPECT_EQ(server->requestsTo(kPullPath).size(), 3 * (1 + 1));
    EXPECT_EQ(testing_support::contentOf(accountDir() + "/dream/DREAM.md"), "# 账号的梦");
    EXPECT_EQ(testing_support::contentOf(accountDir() + "/dream/murns/" + murn.dir + "/DREAM.md"),
              "# 助理的梦");
    EXPECT_EQ(row("m-run").murnId, murn.dir);
    EXPECT_EQ(row("acc-new").syncStatus, AutoDreamSyncStatus::synced);
    const AutoDreamMeta meta = runTask(directory->readDreamMeta());
    EXPECT_EQ(meta.status, AutoDreamStatus::completed);
    EXPECT_EQ(meta.lastCompletedAt, syncAt(5'000));
    EXPECT_EQ(meta.nextSince, syncAt(5'000));
    EXPECT_EQ(meta.lastManifestHash, "abc");
    EXPECT_EQ(meta.lastPromptMessage, "Dream 已完成");

    // The local copy is as new now: a second restore writes nothing.
    EXPECT_EQ(runTask(sync->restoreLatestFromCloud()), AutoDreamSyncSummary{});
    EXPECT_EQ(runTask(sync->restoreLatestFromCloud(true)).restoredAccountRuns, 1);
}

TEST_F(AutoDreamSyncTest, PulledRunsAreMergedByIdAndOnlyCompletedTextsCount) {
    seedCloudRun({{"id", "same"},
                  {"scope", "account"},
                  {"status", "completed"},
                  {"syncStatus", "synced"},
                  {"completedAt", 2'000},
                  {"outputMarkdown", "# 第一版"}});
    seedCloudRun({{"id", "same"},
                  {"scope", "account"},
                  {"status", "completed"},
                  {"syncStatus", "synced"},
                  {"completedAt", 3'000},
                  {"outputMarkdown", "# 第二版"}});
    seedCloudRun({{"id", "blank"},
                  {"scope", "account"},
                  {"status", "completed"},
                  {"completedAt", 9'000},
                  {"outputMarkdown", " \n\t "}});
    seedCloudRun({{"id", "odd"},
                  {"scope", "account"},
                  {"status", "finished"},
                  {"completedAt", 9'500},
                  {"outputMarkdown", "# 未知状态"}});
    seedCloudRun({{"id", ""},
                  {"scope", "account"},
                  {"status", "completed"},
                  {"completedAt", 9'900},
                  {"outputMarkdown", "# 无编号"}});
    EXPECT_EQ(runTask(sync->restoreLatestFromCloud()).restoredAccountRuns, 1);
    EXPECT_EQ(testing_support::contentOf(accountDir() + "/dream/DREAM.md"), "# 第二版");
    EXPECT_EQ(db->query("SELECT id FROM murn_dream_runs").size(), 1);
}

TEST_F(AutoDreamSyncTest, TheDemoAccountsSeededDreamsAreRestoredAtTheFirstLogin) {
    devserver::seedDemoDreamRuns(*server);
    const models::MurnProfile murn = saveServerProfile(quintarel_testing::defaultMurn(0));
    store->upsertMurnProfile(murn);
    const AutoDreamSyncSummary summary = runTask(sync->restoreLatestFromCloud());
    EXPECT_EQ(summary.restoredAccountRuns, 1);
    EXPECT_EQ(summary.restoredMurnRuns, 1);
    EXPECT_TRUE(testing_support::contentOf(accountDir() + "/dream/DREAM.md").startsWith("# DREAM"));
    EXPECT_TRUE(testing_support::contentOf(accountDir() + "/dream/murns/" + murn.dir + "/DREAM.md")
                    .contains("确认下周复诊时间"));
    const AutoDreamMeta meta = runTask(directory->readDreamMeta());
    EXPECT_EQ(meta.lastCompletedAt, QDateTime(QDate::currentDate().addDays(-1), QTime(21, 0)));
}

TEST_F(AutoDreamSyncTest, ACloudRunWithoutACompletionTimeNeverReplacesALocalDream) {
    runTask(metaQueue->update({.lastCompletedAt = syncAt(7'000)}));
    testing_support::writeFile(accountDir() + "/dream/DREAM.md", "# 本地更新的梦");
    seedCloudRun({{"id", "undated"},
                  {"scope", "account"},
                  {"status", "completed"},
                  {"startedAt", 9'000},
                  {"outputMarkdown", "# 云端无时间"}});
    EXPECT_EQ(runTask(sync->restoreLatestFromCloud()).restoredAccountRuns, 0);
    EXPECT_EQ(testing_support::contentOf(accountDir() + "/dream/DREAM.md"), "# 本地更新的梦");

    testing_support::writeFile(accountDir() + "/dream/DREAM.md", "");
    EXPECT_EQ(runTask(sync->restoreLatestFromCloud()).restoredAccountRuns, 1);
    const AutoDreamMeta meta = runTask(directory->readDreamMeta());
    EXPECT_EQ(meta.lastCompletedAt, syncAt(7'000)) << "no cloud time keeps the local one";
}

TEST_F(AutoDreamSyncTest, RunsLeftSyncingAreOfferedAgainAfterTheStart) {
    addRun("stuck");
    runTask(dreams->markRunSyncing("stuck"));
    EXPECT_EQ(runTask(sync->pushPendingRuns()).pushedRuns, 0);
    runTask(sync->start());
    EXPECT_EQ(runTask(sync->pushPendingRuns()).pushedRuns, 1);
}

TEST(AutoDreamSyncRulesTest, AServerDirectoryNameCountsOnlyAsOneSafeFolderName) {
    models::MurnProfile local = quintarel_testing::customMurn(12, "m12");
    struct Case {
        const char* given;
        std::optional<QString> expected;
    };
    const Case cases[] = {{"m7", "m7"},        {" m7 ", "m7"},    {"../x", "fallback"},
                          {"a/b", "fallback"}, {".", "fallback"}, {" ", "fallback"},
                          {"a:b", "fallback"}};
    for (const Case& c : cases) {
        models::MurnDreamSyncRunEntity run;
        run.murnDirName = c.given;
        EXPECT_EQ(AutoDreamSyncService::resolveMurnDirName(run, QString("fallback"), {local}),
                  c.expected)
            << c.given;
    }
    models::MurnDreamSyncRunEntity byId;
    byId.murnDirName = "../up";
    byId.murnId = 12;
    EXPECT_EQ(AutoDreamSyncService::resolveMurnDirName(byId, std::nullopt, {local}), "m12");
    byId.murnId = 13;
    EXPECT_EQ(AutoDreamSyncService::resolveMurnDirName(byId, std::nullopt, {local}), std::nullopt);
}

}  // namespace
}  // namespace quintarel
