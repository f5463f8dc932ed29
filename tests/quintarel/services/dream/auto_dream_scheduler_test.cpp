#include "quintarel/services/dream/auto_dream_scheduler.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent>

#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/services/dream/auto_dream_engine.h"
#include "quintarel/services/dream/auto_dream_meta_queue.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/dream_fixture.h"
#include "quintarel/support/murn_profiles.h"
#include "support/manual_schedule_clock.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/test_files.h"

namespace quintarel {
namespace {

using testing_support::runTask;

const QDate kSchedToday(2026, 3, 10);

QDateTime schedAt(int hour, int minute = 0, int dayOffset = 0) {
    return QDateTime(kSchedToday.addDays(dayOffset), QTime(hour, minute));
}

// A machine that slept: its one-shot timers never fire, only the clock moves.
class SleptScheduleClock : public testing_support::ManualScheduleClock {
public:
    using ManualScheduleClock::ManualScheduleClock;
    std::unique_ptr<framework::ScheduleTimer> singleShot(std::chrono::milliseconds,
                                                         std::function<void()>) override {
        return std::make_unique<framework::ScheduleTimer>();
    }
};

class AutoDreamSchedulerTest : public quintarel_testing::DreamTest {
protected:
    void startAt(const QDateTime& now,
                 std::shared_ptr<testing_support::ManualScheduleClock> c = {}) {
        clock = c ? c : std::make_shared<testing_support::ManualScheduleClock>(now);
        scheduler = std::make_shared<AutoDreamScheduler>(engine, metaQueue, clock);
    }
    void TearDown() override {
        if (scheduler) scheduler->stop();
        scheduler.reset();
        clock.reset();
        DreamTest::TearDown();
    }
    void writeMeta(AutoDreamMeta::Changes changes) {
        runTask(directory->initDreamRoot());
        runTask(metaQueue->update(std::move(changes)));
    }
    AutoDreamMeta meta() { return runTask(directory->readDreamMeta()); }
    int completedRuns() { return eventStatuses().count(AutoDreamStatus::completed); }

    std::shared_ptr<testing_support::ManualScheduleClock> clock;
    std::shared_ptr<AutoDreamScheduler> scheduler;
};

TEST(AutoDreamWindowsTest, WindowsAreTodaysTriggerTimesAndTheNextDaysFirst) {
    const QStringList times = {"06:00", "20:00"};
    EXPECT_EQ(AutoDreamScheduler::latestDueWindow(schedAt(10), times), schedAt(6));
    EXPECT_EQ(AutoDreamScheduler::latestDueWindow(schedAt(21), times), schedAt(20));
    EXPECT_EQ(AutoDreamScheduler::latestDueWindow(schedAt(5), times), std::nullopt);
    EXPECT_EQ(AutoDreamScheduler::nextWindow(schedAt(10), times), schedAt(20));
    EXPECT_EQ(AutoDreamScheduler::nextWindow(schedAt(21), times), schedAt(6, 0, 1));
    EXPECT_EQ(AutoDreamScheduler::windowForDay(kSchedToday, "24:30"), schedAt(0, 30, 1));
    EXPECT_EQ(AutoDreamScheduler::latestDueWindow(schedAt(23, 59), {"24:30"}), std::nullopt);
    EXPECT_EQ(AutoDreamScheduler::windowForDay(kSchedToday, "xx:yy"), schedAt(6));
}

TEST_F(AutoDreamSchedulerTest, AStartRunsTheDueWindowAndArmsTheNextOne) {
    writeMeta({.lastCompletedAt = schedAt(20, 5, -1), .status = AutoDreamStatus::completed});
    startAt(schedAt(10));
    runTask(scheduler->start());
    EXPECT_EQ(completedRuns(), 1);
    EXPECT_EQ(meta().lastScheduledFor, schedAt(6));
    EXPECT_EQ(scheduler->armedFor(), schedAt(20));

    clock->advance(std::chrono::hours(10));
    ASSERT_TRUE(testing_support::waitUntil([this] { return completedRuns() == 2; }));
    EXPECT_EQ(meta().lastScheduledFor, schedAt(20));
    ASSERT_TRUE(testing_support::waitUntil([this] { return scheduler->armedFor().has_value(); }));
    EXPECT_EQ(scheduler->armedFor(), schedAt(6, 0, 1));
}

// A logout stops the scheduler while its start is still setting up: the start then runs no
// dream for the account that left and arms nothing.
TEST_F(AutoDreamSchedulerTest, AStopDuringTheStartEndsIt) {
    writeMeta({.lastCompletedAt = schedAt(20, 5, -1), .status = AutoDreamStatus::completed});
    startAt(schedAt(10));
    // Every pool thread waits at the gate, so the start's first file work cannot be done before
    // the stop (work that is done already is awaited without a pause).
    QSemaphore gate;
    QList<QFuture<void>> holders;
    for (int i = 0; i < QThreadPool::globalInstance()->maxThreadCount(); ++i)
        holders.append(QtConcurrent::run([&gate] { gate.acquire(); }));
    QCoro::Task<> starting = scheduler->start();
    scheduler->stop();
    gate.release(int(holders.size()));
    for (QFuture<void>& holder : holders) holder.waitForFinished();
    runTask(std::move(starting));
    EXPECT_EQ(completedRuns(), 0) << "the due window is left to the next start";
    EXPECT_FALSE(scheduler->isStarted());
    EXPECT_FALSE(scheduler->armedFor());

    runTask(scheduler->start());
    EXPECT_EQ(completedRuns(), 1) << "a later start runs it";
    EXPECT_EQ(scheduler->armedFor(), schedAt(20));
}

TEST_F(AutoDreamSchedulerTest, AServedOrFutureWindowStartsNothing) {
    struct Case {
        QDateTime now;
        QDateTime lastCompleted;
        QDateTime armed;
    };
    const Case cases[] = {
        {schedAt(10), schedAt(6, 1), schedAt(20)},
        {schedAt(21), schedAt(20, 5), schedAt(6, 0, 1)},
        {schedAt(5), schedAt(20, 0, -2), schedAt(6)},
    };
    for (const Case& c : cases) {
        writeMeta({.lastCompletedAt = c.lastCompleted, .status = AutoDreamStatus::completed});
        startAt(c.now);
        runTask(scheduler->start());
        EXPECT_EQ(completedRuns(), 0) << c.now.toString().toStdString();
        EXPECT_EQ(scheduler->armedFor(), c.armed) << c.now.toString().toStdString();
        scheduler->stop();
        EXPECT_FALSE(scheduler->armedFor());
    }
}

TEST_F(AutoDreamSchedulerTest, AnUnfinishedRunIsResumedWithItsWindowWhateverTheHour) {
    writeMeta({.activeRunId = "run-left",
               .lastScheduledFor = schedAt(6, 0, -1),
               .status = AutoDreamStatus::interrupted});
    startAt(schedAt(3));
    runTask(scheduler->checkAndRunDue());
    ASSERT_EQ(completedRuns(), 1);
    EXPECT_EQ(events.last().runId, "run-left");
    EXPECT_EQ(meta().lastScheduledFor, schedAt(6, 0, -1));
}

TEST_F(AutoDreamSchedulerTest, WhileDisabledOnlyTheUsersRequestRuns) {
    writeMeta({.settings = AutoDreamSettings().copyWith(false)});
    startAt(schedAt(10));
    runTask(scheduler->start());
    EXPECT_FALSE(scheduler->armedFor());
    scheduler->onApplicationStateChanged(Qt::ApplicationActive);
    runTask(scheduler->checkAndRunDue());
    EXPECT_EQ(completedRuns(), 0);
    runTask(scheduler->generateNow());
    EXPECT_EQ(completedRuns(), 1);

    runTask(scheduler->setEnabled(true));
    EXPECT_TRUE(meta().settings.enabled);
    EXPECT_EQ(scheduler->armedFor(), schedAt(20));
}

TEST_F(AutoDreamSchedulerTest, AForegroundReturnChecksAndOtherStatesDoNot) {
    writeMeta({.lastCompletedAt = schedAt(20, 5, -1), .status = AutoDreamStatus::completed});
    startAt(schedAt(10));
    scheduler->onApplicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(engine->isRunning());
    scheduler->onApplicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(testing_support::waitUntil([this] { return completedRuns() == 1; }));
}

TEST_F(AutoDreamSchedulerTest, TriggerTimesAreCleanedSortedAndRearmTheTimer) {
    startAt(schedAt(10));
    runTask(scheduler->start());
    runTask(scheduler->setTriggerTimes({"20:00", "6:00", "20:00", "07:30"}));
    EXPECT_EQ(meta().settings.triggerTimes, (QStringList{"07:30", "20:00"}));
    runTask(scheduler->setTriggerTimes({"11:45", "x"}));
    EXPECT_EQ(scheduler->armedFor(), schedAt(11, 45));
    runTask(scheduler->setTriggerTimes({"20:00", "07:30\n"}));
    EXPECT_EQ(meta().settings.triggerTimes, QStringList{"20:00"});
    runTask(scheduler->setTriggerTimes({"x"}));
    EXPECT_EQ(meta().settings.triggerTimes, (QStringList{"06:00", "20:00"}));
}

TEST_F(AutoDreamSchedulerTest, AWindowPassedDuringSleepStillFiresAtTheNextMinuteCheck) {
    writeMeta({.lastCompletedAt = schedAt(6, 5), .status = AutoDreamStatus::completed});
    startAt(schedAt(10), std::make_shared<SleptScheduleClock>(schedAt(10)));
    runTask(scheduler->start());
    ASSERT_EQ(scheduler->armedFor(), schedAt(20));
    clock->advance(std::chrono::hours(10) + std::chrono::minutes(1));
    EXPECT_TRUE(testing_support::waitUntil([this] { return completedRuns() == 1; }));
    EXPECT_EQ(meta().lastScheduledFor, schedAt(20));
}

TEST_F(AutoDreamSchedulerTest, ARunThatFailsAgainWaitsLongerBeforeItsNextResume) {
    murnStore->upsertMurnProfile(quintarel_testing::customMurn(5, "m5"));
    testing_support::writeFile(path("account/dream/murns/m5"), "a file where the folder goes");
    writeMeta({.lastCompletedAt = schedAt(6, 5), .status = AutoDreamStatus::completed});
    startAt(schedAt(10));
    const auto failures = [this] { return eventStatuses().count(AutoDreamStatus::failed); };
    runTask(scheduler->generateNow());
    ASSERT_EQ(failures(), 1);
    runTask(scheduler->checkAndRunDue());
    EXPECT_EQ(failures(), 2) << "the first resume is at once";
    runTask(scheduler->checkAndRunDue());
    EXPECT_EQ(failures(), 2) << "held back for a minute";
    clock->advance(std::chrono::minutes(1));
    runTask(scheduler->checkAndRunDue());
    EXPECT_EQ(failures(), 3);
    clock->advance(std::chrono::minutes(4));
    runTask(scheduler->checkAndRunDue());
    EXPECT_EQ(failures(), 3) << "now five minutes";
    runTask(scheduler->generateNow());
    EXPECT_EQ(failures(), 4) << "the user's own request is not held back";
}

}  // namespace
}  // namespace quintarel
