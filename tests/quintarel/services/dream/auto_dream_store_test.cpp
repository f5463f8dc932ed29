#include "quintarel/services/dream/auto_dream_store.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/services/dream/auto_dream_meta_queue.h"
#include "quintarel/services/dream/auto_dream_scheduler.h"
#include "quintarel/services/dream/auto_dream_sync_service.h"
#include "quintarel/support/dream_fixture.h"
#include "support/manual_schedule_clock.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using framework::Json;
using testing_support::runTask;

class AutoDreamStoreTest : public quintarel_testing::DreamTest {
protected:
    void SetUp() override {
        DreamTest::SetUp();
        clock = std::make_shared<testing_support::ManualScheduleClock>(
            QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        scheduler = std::make_shared<AutoDreamScheduler>(engine, metaQueue, clock);
        store = std::make_shared<AutoDreamStore>(
            metaQueue, stream, scheduler, [] { return std::shared_ptr<AutoDreamSyncService>(); });
    }
    void TearDown() override {
        store.reset();
        scheduler.reset();
        clock.reset();
        DreamTest::TearDown();
    }
    void send(AutoDreamStatus status, const QString& message, Json payload = Json::object()) {
        stream->emitEvent(AutoDreamEvent::create("run-1", status, message, 0.5, payload));
    }

    std::shared_ptr<testing_support::ManualScheduleClock> clock;
    std::shared_ptr<AutoDreamScheduler> scheduler;
    std::shared_ptr<AutoDreamStore> store;
};

TEST_F(AutoDreamStoreTest, EventsDriveTheStateAndAFailureLastsOneEvent) {
    QSignalSpy running(store.get(), &AutoDreamStore::statusChanged);
    send(AutoDreamStatus::collecting, "Collecting account and Murn deltas");
    EXPECT_TRUE(store->isRunning());
    EXPECT_EQ(store->activeRunId(), "run-1");
    EXPECT_EQ(store->progress(), 0.5);
    EXPECT_EQ(running.size(), 1);
    send(AutoDreamStatus::failed, "disk full");
    EXPECT_FALSE(store->isRunning());
    EXPECT_EQ(store->errorMessage(), "disk full");
    send(AutoDreamStatus::collecting, "again");
    EXPECT_FALSE(store->errorMessage());
}

TEST_F(AutoDreamStoreTest, ACompletedEventReplacesTheCandidatesAndRefreshesTheCheckpoint) {
    runTask(metaQueue->initDreamRoot());
    runTask(metaQueue->update({.lastManifestHash = "hash-9",
                               .phaseCheckpoint = AutoDreamPhaseCheckpoint{
                                   "run-1", AutoDreamPhase::completed, QDateTime::currentDateTime(),
                                   "done", Json::object()}}));
    send(AutoDreamStatus::completed, "first",
         {{"cardCandidates", {"a"}}, {"formCandidates", {"q1"}}, {"reportMaterials", {"m"}}});
    EXPECT_EQ(store->formCandidates(), QStringList{"q1"});
    EXPECT_TRUE(store->hasOutputCandidates());
    send(AutoDreamStatus::completed, "Dream 已完成",
         {{"cardCandidates", {"卡片", 3, nullptr, "第二张"}}, {"reportMaterials", "not a list"}});
    EXPECT_EQ(store->cardCandidates(), (QStringList{"卡片", "第二张"}));
    EXPECT_TRUE(store->formCandidates().isEmpty());
    EXPECT_TRUE(store->reportMaterials().isEmpty());
    EXPECT_EQ(store->lastPromptMessage(), "Dream 已完成");
    EXPECT_EQ(store->lastCompletedAt(), store->lastEventAt());
    EXPECT_TRUE(
        testing_support::waitUntil([this] { return store->lastManifestHash() == "hash-9"; }));
    ASSERT_TRUE(store->phaseCheckpoint());
    EXPECT_EQ(store->phaseCheckpoint()->note, "done");
}

TEST_F(AutoDreamStoreTest, SettingsShowAtOnceAndThenWhatWasStored) {
    runTask(metaQueue->initDreamRoot());
    runTask(store->initialize());
    EXPECT_TRUE(store->enabled());
    QCoro::Task<> disabling = store->setEnabled(false);
    EXPECT_FALSE(store->enabled()) << "before the meta is written";
    runTask(std::move(disabling));
    EXPECT_FALSE(runTask(metaQueue->read()).settings.enabled);

    runTask(store->setTriggerTimes({"6:00", "21:15"}));
    EXPECT_EQ(store->triggerTimes(), QStringList{"21:15"});
    runTask(store->setTriggerTimes({"6:00"}));
    EXPECT_EQ(store->triggerTimes(), (QStringList{"06:00", "20:00"}));
}

TEST_F(AutoDreamStoreTest, TheRefreshAfterACompletedRunOutlastsTheStoreAndItsQueue) {
    runTask(metaQueue->initDreamRoot());
    send(AutoDreamStatus::completed, "Dream 已完成");
    const std::weak_ptr<AutoDreamMetaQueue> queue = metaQueue;
    store.reset();
    scheduler.reset();
    engine.reset();
    metaQueue.reset();
    // The pending read holds the queue until it has ended, then lets it go.
    EXPECT_TRUE(testing_support::waitUntil([&] { return queue.expired(); }));
}

TEST_F(AutoDreamStoreTest, ARunNowIsSeenThroughItsEventsAndAnInitializeKeepsTheCandidates) {
    runTask(store->generateNow());
    EXPECT_EQ(store->status(), AutoDreamStatus::completed);
    EXPECT_EQ(store->progress(), 1.0);
    EXPECT_EQ(store->cardCandidates().size(), 2);
    runTask(store->initialize());
    EXPECT_EQ(store->message(), store->lastPromptMessage());
    EXPECT_EQ(store->cardCandidates().size(), 2);
}

TEST_F(AutoDreamStoreTest, WithoutASyncServiceTheCloudActionsDoNothing) {
    QSignalSpy syncing(store.get(), &AutoDreamStore::isCloudSyncingChanged);
    runTask(store->pushPendingToCloud());
    runTask(store->restoreFromCloud());
    EXPECT_FALSE(store->isCloudSyncing());
    EXPECT_EQ(syncing.size(), 0);
}

TEST_F(AutoDreamStoreTest, AfterDisposeEventsNoLongerReachTheStore) {
    store->dispose();
    send(AutoDreamStatus::collecting, "late");
    EXPECT_EQ(store->status(), AutoDreamStatus::idle);
    EXPECT_FALSE(store->message());
}

}  // namespace
}  // namespace quintarel
