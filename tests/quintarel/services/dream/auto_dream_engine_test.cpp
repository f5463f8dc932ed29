#include "quintarel/services/dream/auto_dream_engine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "framework/core/clock.h"
#include "framework/core/json/json.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/data/sqlite_row_json.h"
#include "quintarel/services/dream/auto_dream_meta_queue.h"
#include "quintarel/services/dream/auto_dream_repository.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/dream_fixture.h"
#include "quintarel/support/murn_profiles.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {
namespace {

using framework::Json;
using models::MurnActivity;
using models::MurnActivityType;
using testing_support::runTask;

using Status = AutoDreamStatus;

class AutoDreamEngineTest : public quintarel_testing::DreamTest {
protected:
    AutoDreamMeta meta() { return runTask(directory->readDreamMeta()); }
    AutoDreamRunRecord row(const QString& id) {
        const QList<framework::SqliteRow> rows =
            db->query("SELECT * FROM murn_dream_runs WHERE id = ?", id);
        EXPECT_EQ(rows.size(), 1) << id.toStdString();
        return AutoDreamRunRecord::fromDbMap(rows.isEmpty() ? Json::object()
                                                            : rowToJson(rows.first()));
    }
    void addActivities(qint64 murnId, int count, qint64 firstId = 1) {
        for (int i = 0; i < count; ++i) {
            runTask(murnRepository->insertActivity(
                murnId, MurnActivity(MurnActivityType::homeConversation, "对话", false,
                                     {.id = firstId + i,
                                      .timestamp = QDateTime::fromMSecsSinceEpoch(
                                          1'700'000'000'000 + (firstId + i) * 1'000)})));
        }
    }
};

TEST_F(AutoDreamEngineTest, AFirstRunWritesItsFilesRowsAndMetaAndReportsItsSteps) {
    murnStore->upsertMurnProfile(quintarel_testing::customMurn(5, "m5"));
    addActivities(5, 3);
    std::optional<QString> completedRun;
    engine->setOnRunCompleted([&](const AutoDreamResult& r) { completedRun = r.runId; });
    const QDateTime window = QDateTime::currentDateTime().addSecs(-60);

    const std::optional<AutoDreamResult> result = runTask(engine->run(false, window));
    ASSERT_TRUE(result);
    EXPECT_FALSE(engine->isRunning());
    EXPECT_EQ(completedRun, result->runId);
    EXPECT_EQ(result->since, QDateTime::fromMSecsSinceEpoch(0));
    const QString runId = result->runId;
    EXPECT_EQ(runId.size(), 36);

    EXPECT_EQ(eventStatuses(),
              (QList<Status>{Status::collecting, Status::episodizing, Status::extracting,
                             Status::materializing, Status::persisting, Status::completed}));
    EXPECT_EQ(events.last().message, AutoDreamEngine::completionMessage(*result));
    EXPECT_TRUE(events.last().payload["cardCandidates"].is_array());
    EXPECT_EQ(count("murn_dream_events"), 6);

    EXPECT_EQ(fileAt("dream/DREAM.md"), result->accountDreamMarkdown.toUtf8());
    EXPECT_EQ(fileAt("dream/runs/" + runId + ".md"), result->accountDreamMarkdown.toUtf8());
    EXPECT_EQ(fileAt("dream/murns/m5/DREAM.md"), fileAt("dream/runs/" + runId + "__m5.md"));
    EXPECT_TRUE(fileAt("dream/murns/m5/DREAM.md").startsWith("# "));
    EXPECT_EQ(Json::parse(fileAt("dream/manifests/" + runId + ".json").toStdString()),
              result->manifest.toJson());

    const AutoDreamRunRecord account = row(runId);
    EXPECT_EQ(account.status, Status::completed);
    EXPECT_EQ(account.syncStatus, AutoDreamSyncStatus::pending);
    EXPECT_EQ(account.scheduledFor, window);
    EXPECT_EQ(account.resultJson, result->toJson());
    EXPECT_EQ(account.summary, AutoDreamEngine::completionMessage(*result));
    const AutoDreamRunRecord murn = row(runId + ":m5");
    EXPECT_EQ(murn.scope, "murn");
    EXPECT_EQ(murn.summary, "Murn Dream completed for m5");
    EXPECT_EQ(murn.resultJson["parentRunId"], Json(runId));
    EXPECT_EQ(murn.resultJson["dreamPath"], Json(directory->murnDreamDir("m5") + "/DREAM.md"));

    const AutoDreamMeta after = meta();
    EXPECT_FALSE(after.activeRunId);
    EXPECT_EQ(after.status, Status::completed);
    EXPECT_EQ(after.lastScheduledFor, window);
    EXPECT_EQ(after.lastManifestHash, result->manifest.hash);
    EXPECT_EQ(after.nextSince, result->manifest.collectedAt);
    ASSERT_TRUE(after.phaseCheckpoint);
    EXPECT_EQ(after.phaseCheckpoint->phase, AutoDreamPhase::completed);
    EXPECT_EQ(after.phaseCheckpoint->details, (Json{{"manifestHash", result->manifest.hash},
                                                    {"episodes", result->episodes.size()}}));
}

TEST_F(AutoDreamEngineTest, ASecondRequestDuringARunAndARunWhileDisabledDoNothing) {
    // A restore holding the exclusion keeps the first run going, however soon its file work ends.
    framework::AsyncMutex::Guard restore = runTask(metaQueue->runExclusion().lock());
    QCoro::Task<std::optional<AutoDreamResult>> first = engine->run();
    EXPECT_TRUE(engine->isRunning());
    EXPECT_FALSE(runTask(engine->run(true)));
    { const framework::AsyncMutex::Guard released = std::move(restore); }
    EXPECT_TRUE(runTask(std::move(first)));
    EXPECT_EQ(eventStatuses().count(Status::completed), 1);

    events.clear();
    runTask(metaQueue->update({.settings = AutoDreamSettings().copyWith(false)}));
    EXPECT_FALSE(runTask(engine->run()));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().status, Status::disabled);
    EXPECT_EQ(events.first().runId, "disabled");
    EXPECT_EQ(events.first().progress, 0);
    EXPECT_TRUE(runTask(engine->run(true))) << "forced runs go on while disabled";
}

TEST_F(AutoDreamEngineTest, AnEmptyRunCompletesWithTwoCardsAndNoMurnDream) {
    const std::optional<AutoDreamResult> result = runTask(engine->run());
    ASSERT_TRUE(result);
    EXPECT_EQ(AutoDreamEngine::completionMessage(*result),
              "Dream 已完成：形成 0 个经历片段、0 条记忆候选、2 个卡片候选。");
    EXPECT_EQ(count("murn_dream_runs"), 1);
    EXPECT_FALSE(QDir(path("account/dream/murns")).exists("m5"));
}

TEST_F(AutoDreamEngineTest, AnInterruptionIsRecordedTwiceAndTheNextRunResumesItsId) {
    // The fixture's short teardown wait could end the interruption before a loaded machine's
    // run reaches its next check; this wait only ends a hang.
    engine = std::make_shared<AutoDreamEngine>(dreamRepository, directory, collector, synthesizer,
                                               stream, metaQueue);
    // Asked for as the run broadcasts its first step: a run whose file work ends quickly could
    // otherwise be over before the request.
    std::optional<QCoro::Task<>> interrupting;
    QObject listener;
    QObject::connect(stream.get(), &AutoDreamEventStream::dreamEvent, &listener,
                     [&](const AutoDreamEvent& event) {
                         if (event.status == Status::collecting && !interrupting) {
                             interrupting.emplace(engine->interrupt());
                         }
                     });
    QCoro::Task<std::optional<AutoDreamResult>> running = engine->run();
    ASSERT_TRUE(testing_support::waitUntil([&] { return interrupting.has_value(); }));
    runTask(std::move(*interrupting));
    EXPECT_FALSE(engine->isRunning()) << "interrupt returns once the run stopped";
    EXPECT_FALSE(runTask(std::move(running)));

    const AutoDreamMeta after = meta();
    ASSERT_TRUE(after.activeRunId);
    EXPECT_EQ(after.status, Status::interrupted);
    EXPECT_EQ(after.lastPromptMessage, "Dream 已中断，下次启动后会继续重试。");
    EXPECT_EQ(eventStatuses().count(Status::interrupted), 2);
    const AutoDreamRunRecord record = row(*after.activeRunId);
    EXPECT_EQ(record.status, Status::interrupted);
    EXPECT_EQ(record.syncStatus, AutoDreamSyncStatus::skipped);
    EXPECT_EQ(record.error, "Auto Dream interrupted");

    const std::optional<AutoDreamResult> resumed = runTask(engine->run(true));
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->runId, *after.activeRunId);
    EXPECT_EQ(row(resumed->runId).status, Status::completed);
}

TEST_F(AutoDreamEngineTest, TeardownWaitsForTheRunOnlySoLong) {
    // A restore holding the exclusion keeps the run from reaching an interruption point.
    framework::AsyncMutex::Guard restore = runTask(metaQueue->runExclusion().lock());
    QCoro::Task<std::optional<AutoDreamResult>> running = engine->run();
    testing_support::LogCapture log;
    runTask(engine->interrupt());
    EXPECT_TRUE(log.contains("AutoDreamEngine: run still going at teardown (non-fatal)"));
    EXPECT_TRUE(engine->isRunning());
    { const framework::AsyncMutex::Guard released = std::move(restore); }
    EXPECT_FALSE(runTask(std::move(running)));
    EXPECT_EQ(meta().status, Status::interrupted);
}

TEST_F(AutoDreamEngineTest, AFailedRunIsRecordedAndKeepsItsIdForTheRetry) {
    murnStore->upsertMurnProfile(quintarel_testing::customMurn(5, "m5"));
    testing_support::writeFile(path("account/dream/murns/m5"), "a file where the folder goes");
    testing_support::LogCapture log;
    EXPECT_FALSE(runTask(engine->run()));
    EXPECT_TRUE(log.contains("AutoDreamEngine.run failed"));
    ASSERT_EQ(events.last().status, Status::failed);
    events = {events.last()};
    const QString runId = events.first().runId;
    const AutoDreamRunRecord record = row(runId);
    EXPECT_EQ(record.status, Status::failed);
    EXPECT_EQ(record.syncStatus, AutoDreamSyncStatus::skipped);
    EXPECT_EQ(record.error, events.first().message);
    EXPECT_FALSE(engine->isRunning());
    const AutoDreamMeta after = meta();
    EXPECT_EQ(after.activeRunId, runId);
    EXPECT_EQ(after.status, Status::failed);
    EXPECT_EQ(after.lastPromptMessage, "Dream 失败，可在下次启动后继续重试。");
    EXPECT_EQ(after.phaseCheckpoint->details, (Json{{"error", events.first().message}}));
}

TEST_F(AutoDreamEngineTest, AFailureThatCannotBeRecordedReachesTheCaller) {
    testing_support::writeFile(path("account/dream"), "a file where the folder goes");
    EXPECT_ANY_THROW(runTask(engine->run()));
    EXPECT_FALSE(engine->isRunning());
}

TEST_F(AutoDreamEngineTest, ASettingsChangeDuringARunIsKept) {
    // Made as the run broadcasts its first step, after it read the meta and before its later
    // writes of it, however soon its file work ends.
    std::optional<QCoro::Task<AutoDreamMeta>> change;
    QObject listener;
    QObject::connect(
        stream.get(), &AutoDreamEventStream::dreamEvent, &listener,
        [&](const AutoDreamEvent& event) {
            if (event.status != Status::collecting) return;
            change.emplace(metaQueue->update([](const AutoDreamMeta& m) {
                return m.copyWith({.settings = m.settings.copyWith(false, QStringList{"09:15"})});
            }));
        });
    QCoro::Task<std::optional<AutoDreamResult>> running = engine->run();
    EXPECT_TRUE(runTask(std::move(running)));
    ASSERT_TRUE(change);
    runTask(std::move(*change));
    const AutoDreamMeta after = meta();
    EXPECT_EQ(after.status, Status::completed);
    EXPECT_EQ(after.settings, (AutoDreamSettings{false, {"09:15"}}));
}

TEST_F(AutoDreamEngineTest, ActivitiesBeyondTheCapAreTakenByTheNextRun) {
    murnStore->upsertMurnProfile(quintarel_testing::customMurn(5, "m5"));
    addActivities(5, 250);
    const std::optional<AutoDreamResult> first = runTask(engine->run());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->manifest.totalActivities, 200);
    const QDateTime lastTaken = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + 200 * 1'000);
    EXPECT_EQ(meta().nextSince, lastTaken.addMSecs(-1));

    const std::optional<AutoDreamResult> second = runTask(engine->run());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->since, lastTaken.addMSecs(-1));
    EXPECT_EQ(second->manifest.totalActivities, 51) << "the 200th again, then the 50 left";
    EXPECT_EQ(meta().nextSince, second->manifest.collectedAt);
}

}  // namespace
}  // namespace quintarel
