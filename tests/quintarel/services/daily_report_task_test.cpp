#include "quintarel/services/daily_report_task.h"

#include <gtest/gtest.h>

#include <QFile>

#include "framework/core/clock.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/murn_db_fixture.h"
#include "quintarel/support/murn_profiles.h"
#include "support/log_capture.h"
#include "support/manual_schedule_clock.h"
#include "support/run_task.h"
#include "support/test_files.h"

namespace quintarel {
namespace {

using models::MurnActivity;
using models::MurnActivityType;
using testing_support::runTask;
using testing_support::waitUntil;

const QDate kToday(2025, 3, 8);

MurnActivity at(MurnActivityType type, const QDate& day, QTime time, const QString& content) {
    return MurnActivity(type, content, false, {.timestamp = QDateTime(day, time)});
}

class DailyReportTaskTest : public quintarel_testing::MurnDbTest {
protected:
    void SetUp() override {
        MurnDbTest::SetUp();
        MurnDbMigration::run(*db);
        directory = std::make_shared<MurnDirectoryService>(path("accounts/7"));
        repository = std::make_shared<MurnRepository>(db);
        store = std::make_shared<MurnStore>(directory, repository, nullptr);
        runTask(directory->initializeMurnDirectories("m"));
        runTask(store->initialize({quintarel_testing::customMurn(5, "m")}));
    }
    std::shared_ptr<DailyReportTask> taskAt(QTime time) {
        clock = std::make_shared<testing_support::ManualScheduleClock>(QDateTime(kToday, time));
        return std::make_shared<DailyReportTask>(directory, repository, store, clock);
    }
    QString summaryOf(const QDate& day) {
        return QString::fromUtf8(
            testing_support::contentOf(directory->murnDailySummaryPath("m", day)));
    }
    void store5(const MurnActivity& activity) {
        ASSERT_TRUE(runTask(repository->insertActivity(5, activity)));
    }

    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<MurnRepository> repository;
    std::shared_ptr<MurnStore> store;
    std::shared_ptr<testing_support::ManualScheduleClock> clock;
};

TEST_F(DailyReportTaskTest, TheNextRunIsDueAtFiveMinutesPastMidnight) {
    testing_support::LogCapture log;
    auto task = taskAt(QTime(10, 0));
    task->start();
    EXPECT_TRUE(log.contains("DailyReportTask: next report in 845 minutes"));
    EXPECT_EQ(clock->pendingDelays(),
              std::vector<std::chrono::milliseconds>{std::chrono::minutes(845)});
    task->stop();
    EXPECT_TRUE(clock->pendingDelays().empty());
    EXPECT_EQ(taskAt(QTime(0, 5))->delayUntilNextReport(), std::chrono::hours(24));
    EXPECT_EQ(taskAt(QTime(0, 4, 59, 999))->delayUntilNextReport(), std::chrono::milliseconds(1));
}

TEST_F(DailyReportTaskTest, TheReportGroupsByTypeInFirstOccurrenceOrder) {
    const QDate day = kToday.addDays(-1);
    const QList<MurnActivity> activities = {
        at(MurnActivityType::homeConversation, day, QTime(8, 0), "\n\n  早班交接  \n细节"),
        at(MurnActivityType::clientConversation, day, QTime(9, 0), QString(61, u'长')),
        at(MurnActivityType::homeConversation, day, QTime(10, 0), QString(60, u'整')),
        at(MurnActivityType::homeConversation, day, QTime(11, 0), " \n "),
        at(MurnActivityType::homeConversation, day, QTime(12, 0), "第四条"),
    };
    EXPECT_EQ(
        DailyReportTask::buildReportContent(activities, QDateTime(day, QTime(0, 5))),
        "# 2025-03-07 工作日报\n\n**活动总数**: 5 条\n\n## 首页对话（4 条）\n\n- 08:00 早班交接\n"
        "- 10:00 " +
            QString(60, u'整') +
            "\n- 11:00  \n \n- …（共 4 条）\n\n## 客户对话（1 条）\n\n"
            "- 09:00 " +
            QString(60, u'长') + "…");
}

TEST_F(DailyReportTaskTest, StartingAtTwoPastMidnightCatchesUpAndReportsAgainAtFivePast) {
    const QDate yesterday = kToday.addDays(-1);
    store5(at(MurnActivityType::userAnnotation, yesterday, QTime(9, 30), "复查"));
    auto task = taskAt(QTime(0, 2));
    task->start();
    ASSERT_TRUE(
        waitUntil([&] { return QFile::exists(directory->murnDailySummaryPath("m", yesterday)); }));
    ASSERT_TRUE(waitUntil(
        [&] { return runTask(repository->getActivitiesForDate(5, yesterday)).size() == 2; }));
    const auto stored = runTask(repository->getActivitiesForDate(5, yesterday));
    EXPECT_EQ(stored[0].type, MurnActivityType::dailyReport);
    EXPECT_EQ(stored[0].timestamp, QDateTime(yesterday, QTime(0, 2)))
        << "it belongs to the reported day";

    clock->advance(std::chrono::minutes(3));
    ASSERT_TRUE(waitUntil(
        [&] { return runTask(repository->getActivitiesForDate(5, yesterday)).size() == 3; }));
    EXPECT_TRUE(summaryOf(yesterday).contains("## 每日报告（1 条）"))
        << "the second lists the first";
    // The next day's timer is set once the run has finished, a moment after its deposit.
    ASSERT_TRUE(waitUntil([&] { return !clock->pendingDelays().empty(); }));
    EXPECT_EQ(clock->pendingDelays(),
              std::vector<std::chrono::milliseconds>{std::chrono::hours(24)});
    task->stop();
}

TEST_F(DailyReportTaskTest, ADayWithoutActivitiesWritesNothingAndAnExistingReportIsNotCaughtUp) {
    testing_support::LogCapture log;
    auto task = taskAt(QTime(10, 0));
    runTask(task->generateReportsForAllMurns(QDateTime(kToday, QTime(10, 0))));
    EXPECT_FALSE(QFile::exists(directory->murnDailySummaryPath("m", kToday.addDays(-1))));
    EXPECT_TRUE(log.contains("DailyReportTask: no activities for 5 on 2025-03-07T10:00:00"));

    runTask(directory->writeDailyReport("m", kToday.addDays(-1), "已有"));
    store5(at(MurnActivityType::userAnnotation, kToday.addDays(-1), QTime(9, 30), "复查"));
    task->start();
    waitUntil([] { return false; }, std::chrono::milliseconds(200));  // the catch-up's turn
    EXPECT_EQ(summaryOf(kToday.addDays(-1)), "已有");
    task->stop();
}

TEST(DailyReportDayTest, TheReportedDayIsThePreviousCalendarDate) {
    const QDateTime run(QDate(2025, 3, 1), QTime(0, 5));
    EXPECT_EQ(DailyReportTask::reportedDay(run), QDateTime(QDate(2025, 2, 28), QTime(0, 5)));
}

}  // namespace
}  // namespace quintarel
