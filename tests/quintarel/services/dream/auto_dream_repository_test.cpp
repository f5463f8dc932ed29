#include "quintarel/services/dream/auto_dream_repository.h"

#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/data/sqlite_row_json.h"
#include "quintarel/support/murn_db_fixture.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {
namespace {

using framework::Json;
using models::MurnActivity;
using models::MurnActivityType;
using testing_support::runTask;

QDateTime repoAt(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms); }

AutoDreamRunRecord repoRun(const QString& id, const QString& scope = "account") {
    AutoDreamRunRecord run;
    run.id = id;
    run.scope = scope;
    if (scope == "murn") run.murnId = id.section(':', 1);
    run.status = AutoDreamStatus::completed;
    run.syncStatus = AutoDreamSyncStatus::pending;
    run.scheduledFor = run.startedAt = run.createdAt = run.updatedAt = repoAt(1'000);
    run.completedAt = repoAt(2'000);
    return run;
}

class AutoDreamRepositoryTest : public quintarel_testing::MurnDbTest {
protected:
    void SetUp() override {
        MurnDbTest::SetUp();
        MurnDbMigration::run(*db);
        repository = std::make_unique<AutoDreamRepository>(db);
    }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }
    AutoDreamRunRecord stored(const QString& id) {
        const QList<framework::SqliteRow> rows =
            db->query("SELECT * FROM murn_dream_runs WHERE id = ?", id);
        EXPECT_EQ(rows.size(), 1);
        return AutoDreamRunRecord::fromDbMap(rows.isEmpty() ? Json::object()
                                                            : rowToJson(rows.first()));
    }

    std::unique_ptr<AutoDreamRepository> repository;
};

TEST_F(AutoDreamRepositoryTest, ARunReadsBackWholeAndAnInsertOfItsIdReplacesIt) {
    AutoDreamRunRecord run = repoRun("r1");
    run.lastSuccessInputAt = repoAt(10);
    run.inputWatermark = repoAt(20);
    run.summary = "Dream 已完成";
    run.resultJson = Json{{"runId", "r1"}, {"episodes", Json::array()}};
    run.error = "old";
    run.syncedAt = repoAt(30);
    run.syncAttempts = 4;
    run.syncError = "timeout";
    runTask(repository->insertRun(run));
    EXPECT_EQ(stored("r1"), run);

    AutoDreamRunRecord replacement = repoRun("r1");
    replacement.status = AutoDreamStatus::scheduled;
    runTask(repository->insertRun(replacement));
    EXPECT_EQ(stored("r1"), replacement);
    EXPECT_EQ(column("SELECT result_json FROM murn_dream_runs"), QStringList{"{}"});
}

TEST_F(AutoDreamRepositoryTest, AnUpdateWritesOnlyWhatItIsGiven) {
    AutoDreamRunRecord run = repoRun("r1");
    run.completedAt.reset();
    run.summary = "kept";
    run.resultJson = Json{{"a", 1}};
    run.error = "earlier failure";
    run.syncedAt = repoAt(30);
    run.syncAttempts = 2;
    run.syncError = "net";
    runTask(repository->insertRun(run));

    framework::Clock::setFixed(repoAt(9'000));
    runTask(repository->updateRun("r1", AutoDreamStatus::failed, AutoDreamSyncStatus::skipped));
    AutoDreamRunRecord after = stored("r1");
    EXPECT_EQ(after.status, AutoDreamStatus::failed);
    EXPECT_EQ(after.syncStatus, AutoDreamSyncStatus::skipped);
    EXPECT_EQ(after.summary, "kept");
    EXPECT_EQ(after.resultJson, (Json{{"a", 1}}));
    EXPECT_FALSE(after.completedAt);
    EXPECT_FALSE(after.error);
    EXPECT_FALSE(after.syncError);
    EXPECT_EQ(after.syncedAt, repoAt(30));
    EXPECT_EQ(after.syncAttempts, 2);
    EXPECT_EQ(after.updatedAt, repoAt(9'000));

    runTask(repository->updateRun("r1", AutoDreamStatus::completed, AutoDreamSyncStatus::pending,
                                  {.completedAt = repoAt(5'000),
                                   .inputWatermark = repoAt(4'000),
                                   .summary = "done",
                                   .resultJson = Json::object(),
                                   .error = "kept text"}));
    after = stored("r1");
    EXPECT_EQ(after.completedAt, repoAt(5'000));
    EXPECT_EQ(after.inputWatermark, repoAt(4'000));
    EXPECT_EQ(after.summary, "done");
    EXPECT_EQ(after.resultJson, Json::object());
    EXPECT_EQ(after.error, "kept text");
}

TEST_F(AutoDreamRepositoryTest, TheLastCompletionCountsOnlyCompletedRunsOfTheScope) {
    EXPECT_FALSE(runTask(repository->lastCompletedAt("account")));
    EXPECT_FALSE(runTask(repository->hasCompletedMurnDream("d1")));
    AutoDreamRunRecord failed = repoRun("r0");
    failed.status = AutoDreamStatus::failed;
    failed.completedAt = repoAt(9'999);
    runTask(repository->insertRun(failed));
    runTask(repository->insertRun(repoRun("r1")));
    AutoDreamRunRecord murn = repoRun("r1:d1", "murn");
    murn.completedAt = repoAt(7'000);
    runTask(repository->insertRun(murn));
    EXPECT_EQ(runTask(repository->lastCompletedAt("account")), repoAt(2'000));
    EXPECT_EQ(runTask(repository->lastCompletedAt("murn")), repoAt(7'000));
    EXPECT_EQ(runTask(repository->lastCompletedAt("murn", QString("d2"))), std::nullopt);
    EXPECT_TRUE(runTask(repository->hasCompletedMurnDream("d1")));
    EXPECT_FALSE(runTask(repository->hasCompletedMurnDream("d2")));
}

TEST_F(AutoDreamRepositoryTest, ActivitiesAreThoseAfterSinceOldestFirstAndAtMost200) {
    MurnRepository murns(db);
    for (qint64 i = 0; i <= 201; ++i) {
        runTask(
            murns.insertActivity(7, MurnActivity(MurnActivityType::homeConversation, "c", false,
                                                 {.id = i + 1, .timestamp = repoAt(1'000 + i)})));
    }
    runTask(murns.insertActivity(8, MurnActivity(MurnActivityType::homeConversation, "other", false,
                                                 {.id = 999, .timestamp = repoAt(5'000)})));
    const QList<MurnActivity> read = runTask(repository->getActivitiesSince(7, repoAt(1'000)));
    ASSERT_EQ(read.size(), 200);
    EXPECT_EQ(read.first().timestamp, repoAt(1'001));
    EXPECT_EQ(read.last().timestamp, repoAt(1'200));
}

TEST_F(AutoDreamRepositoryTest, PendingRunsAreCompletedOnesOldestChangeFirst) {
    for (const auto& [id, minute] : {std::pair{"late", 3}, {"early", 1}, {"middle", 2}}) {
        AutoDreamRunRecord run = repoRun(id);
        run.updatedAt = repoAt(minute * 60'000);
        runTask(repository->insertRun(run));
    }
    AutoDreamRunRecord notDone = repoRun("scheduled");
    notDone.status = AutoDreamStatus::scheduled;
    runTask(repository->insertRun(notDone));
    runTask(repository->insertRun(repoRun("r:d", "murn")));
    db->execute("UPDATE murn_dream_runs SET result_json = 'not json' WHERE id = 'early'");

    const QList<AutoDreamRunRecord> pending =
        runTask(repository->listPendingSyncRuns(2, "account"));
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending[0].id, "early");
    EXPECT_EQ(pending[0].resultJson, Json::object());
    EXPECT_EQ(pending[1].id, "middle");
    EXPECT_EQ(runTask(repository->listPendingSyncRuns(20, "murn")).size(), 1);
}

TEST_F(AutoDreamRepositoryTest, SyncMarksCountAttemptsAndAFailureReturnsTheRunToPending) {
    runTask(repository->insertRun(repoRun("a")));
    runTask(repository->insertRun(repoRun("b")));
    framework::Clock::setFixed(repoAt(50'000));
    runTask(repository->markRunSyncing("a"));
    EXPECT_TRUE(runTask(repository->listPendingSyncRuns(20, "account")).size() == 1);
    runTask(repository->markRunSyncFailed("a", "HTTP 500"));
    AutoDreamRunRecord a = stored("a");
    EXPECT_EQ(a.syncStatus, AutoDreamSyncStatus::pending);
    EXPECT_EQ(a.syncAttempts, 2);
    EXPECT_EQ(a.syncError, "HTTP 500");
    EXPECT_FALSE(a.syncedAt);

    runTask(repository->markRunSyncing("b"));
    runTask(repository->markRunSynced("b"));
    const AutoDreamRunRecord b = stored("b");
    EXPECT_EQ(b.syncStatus, AutoDreamSyncStatus::synced);
    EXPECT_EQ(b.syncAttempts, 1);
    EXPECT_EQ(b.syncedAt, repoAt(50'000));
    EXPECT_FALSE(b.syncError);
}

TEST_F(AutoDreamRepositoryTest, RunsLeftSyncingAreOfferedAgainAfterTheReset) {
    runTask(repository->insertRun(repoRun("a")));
    runTask(repository->insertRun(repoRun("b")));
    runTask(repository->markRunSyncing("a"));
    runTask(repository->markRunSyncing("b"));
    runTask(repository->markRunSynced("b"));
    EXPECT_TRUE(runTask(repository->listPendingSyncRuns(20, "account")).isEmpty());
    EXPECT_EQ(runTask(repository->resetSyncingRuns()), 1);
    const QList<AutoDreamRunRecord> pending =
        runTask(repository->listPendingSyncRuns(20, "account"));
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().id, "a");
    EXPECT_EQ(stored("b").syncStatus, AutoDreamSyncStatus::synced);
}

TEST_F(AutoDreamRepositoryTest, EventsAreStoredAndALostEventRowIsOnlyLogged) {
    AutoDreamEvent event =
        AutoDreamEvent::create("r1", AutoDreamStatus::episodizing, "Building experience episodes",
                               0.35, Json{{"activities", 3}});
    runTask(repository->insertEvent(event.toRecord()));
    runTask(repository->insertEvent(
        AutoDreamEvent::create("r1", AutoDreamStatus::extracting, "Extracting", 0.5).toRecord()));
    EXPECT_EQ(column("SELECT status || '|' || progress || '|' || IFNULL(payload, 'none') "
                     "FROM murn_dream_events ORDER BY progress"),
              (QStringList{R"(episodizing|0.35|{"activities":3})", "extracting|0.5|none"}));

    db->execute("DROP TABLE murn_dream_events");
    testing_support::LogCapture log;
    EXPECT_NO_THROW(runTask(repository->insertEvent(event.toRecord())));
    EXPECT_TRUE(log.contains("AutoDreamRepository.insertEvent failed"));
}

TEST_F(AutoDreamRepositoryTest, WritesFailLoudlyAndReadsQuietlyOnABrokenTable) {
    db->execute("DROP TABLE murn_dream_runs");
    testing_support::LogCapture log;
    EXPECT_ANY_THROW(runTask(repository->insertRun(repoRun("a"))));
    EXPECT_ANY_THROW(
        runTask(repository->updateRun("a", AutoDreamStatus::failed, AutoDreamSyncStatus::skipped)));
    EXPECT_ANY_THROW(runTask(repository->markRunSyncing("a")));
    EXPECT_TRUE(runTask(repository->listPendingSyncRuns(20, "account")).isEmpty());
    EXPECT_FALSE(runTask(repository->lastCompletedAt("account")));
    EXPECT_TRUE(log.contains("AutoDreamRepository.insertRun failed"));
    EXPECT_TRUE(log.contains("AutoDreamRepository.updateRun failed"));
    EXPECT_TRUE(log.contains("AutoDreamRepository._updateSyncState failed"));
    EXPECT_TRUE(log.contains("AutoDreamRepository.listPendingSyncRuns failed"));
}

TEST(AutoDreamRunRecordTest, AStoredRowReadsLeniently) {
    framework::Clock::setFixed(repoAt(77));
    const AutoDreamRunRecord run = AutoDreamRunRecord::fromDbMap(Json::parse(
        R"({"status":"exploded","sync_status":null,"scheduled_for":"soon",
            "completed_at":12.9,"result_json":"[1]","sync_attempts":3.7})"));
    framework::Clock::setFixed(std::nullopt);
    EXPECT_EQ(run.id, "");
    EXPECT_EQ(run.scope, "account");
    EXPECT_EQ(run.status, AutoDreamStatus::idle);
    EXPECT_EQ(run.syncStatus, AutoDreamSyncStatus::pending);
    EXPECT_EQ(run.scheduledFor, repoAt(77));
    EXPECT_EQ(run.completedAt, repoAt(12));
    EXPECT_EQ(run.resultJson, Json::object());
    EXPECT_EQ(run.syncAttempts, 3);
    EXPECT_EQ(AutoDreamRunRecord::fromDbMap(Json::parse(R"({"result_json":{"x":1}})")).resultJson,
              (Json{{"x", 1}}));
}

}  // namespace
}  // namespace quintarel
