#include "quintarel/data/murn_repository.h"

#include <SQLiteCpp/Exception.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTime>

#include "framework/core/errors.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/support/murn_db_fixture.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/data/storage/account_database.h"
#include "velmora/data/storage/database_helper.h"
#include "velmora/support/home_dir_fixture.h"

namespace quintarel {
namespace {

using models::MurnActivity;
using models::MurnActivityType;
using testing_support::runTask;

constexpr qint64 kMurnId = 42;

MurnActivity activityAt(qint64 id, const QDateTime& at, const QString& content = "c") {
    return MurnActivity(MurnActivityType::homeConversation, content, false,
                        {.id = id, .timestamp = at});
}

class MurnRepositoryTest : public quintarel_testing::MurnDbTest {
protected:
    void SetUp() override {
        MurnDbTest::SetUp();
        MurnDbMigration::run(*db);
        repository = std::make_unique<MurnRepository>(db);
    }
    QList<qint64> idsOf(const QList<MurnActivity>& activities) {
        QList<qint64> ids;
        for (const MurnActivity& activity : activities) ids.append(activity.id);
        return ids;
    }

    std::unique_ptr<MurnRepository> repository;
};

TEST_F(MurnRepositoryTest, AnActivityIsStoredOnceAndReadBackWhole) {
    MurnActivity activity(MurnActivityType::userAnnotation, "注意低血糖", true,
                          {.id = 7,
                           .timestamp = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123),
                           .relatedEntityId = "patient-1",
                           .metadata = {{"k", "v"}}});
    EXPECT_TRUE(runTask(repository->insertActivity(kMurnId, activity)));
    EXPECT_FALSE(runTask(repository->insertActivity(kMurnId, activity)));
    EXPECT_EQ(count("murn_activities"), 1);
    EXPECT_EQ(column("SELECT murn_id || '/' || id FROM murn_activities"), QStringList{"42/7"});

    const QList<MurnActivity> read = runTask(repository->getRecentActivities(kMurnId, 10));
    ASSERT_EQ(read.size(), 1);
    MurnActivity expected = activity;
    expected.targetMurnId = "42";
    EXPECT_EQ(read.first(), expected);
}

TEST_F(MurnRepositoryTest, RecentActivitiesAreNewestFirstAndLimited) {
    const QDateTime base = QDateTime::currentDateTime().addDays(-3);
    for (qint64 id : {1, 2, 3}) {
        runTask(repository->insertActivity(kMurnId, activityAt(id, base.addSecs(id))));
    }
    runTask(repository->insertActivity(kMurnId + 1, activityAt(9, base.addSecs(9))));
    EXPECT_EQ(idsOf(runTask(repository->getRecentActivities(kMurnId, 2))), (QList<qint64>{3, 2}));
    EXPECT_TRUE(runTask(repository->getRecentActivities(kMurnId, 0)).isEmpty());
    EXPECT_EQ(runTask(repository->getTotalActivityCount(kMurnId)), 3);
    EXPECT_EQ(runTask(repository->getTodayActivityCount(kMurnId)), 0);
}

TEST_F(MurnRepositoryTest, ADayRunsFromLocalMidnightToTheNextOne) {
    const QDate day(2024, 3, 7);
    runTask(repository->insertActivity(
        kMurnId, activityAt(1, QDateTime(day.addDays(-1), QTime(23, 59, 59, 999)))));
    runTask(repository->insertActivity(kMurnId, activityAt(2, QDateTime(day, QTime(0, 0)))));
    runTask(repository->insertActivity(kMurnId, activityAt(3, QDateTime(day, QTime(12, 0)))));
    runTask(
        repository->insertActivity(kMurnId, activityAt(4, QDateTime(day, QTime(23, 59, 59, 999)))));
    runTask(
        repository->insertActivity(kMurnId, activityAt(5, QDateTime(day.addDays(1), QTime(0, 0)))));
    EXPECT_EQ(idsOf(runTask(repository->getActivitiesForDate(kMurnId, day))),
              (QList<qint64>{2, 3, 4}));
    EXPECT_EQ(idsOf(runTask(repository->getActivitiesForDate(kMurnId, day.addDays(1)))),
              QList<qint64>{5});
}

TEST_F(MurnRepositoryTest, WorkspaceSummaryCarriesTheDatabaseFigures) {
    const models::MurnWorkspaceSummary empty = runTask(repository->getWorkspaceSummary(kMurnId));
    EXPECT_EQ(empty, models::MurnWorkspaceSummary::empty("42"));

    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime yesterday = now.addDays(-1);
    runTask(repository->insertActivity(kMurnId, activityAt(1, yesterday)));
    runTask(repository->insertActivity(kMurnId, activityAt(2, now)));
    runTask(repository->upsertMemory(kMurnId, "记忆", {1, 2}));
    const models::MurnWorkspaceSummary summary = runTask(repository->getWorkspaceSummary(kMurnId));
    EXPECT_EQ(summary.murnId, "42");
    EXPECT_EQ(summary.totalActivityCount, 2);
    EXPECT_EQ(summary.todayActivityCount, now.date() == yesterday.date() ? 2 : 1);
    EXPECT_EQ(summary.lastSessionAt, QDateTime::fromMSecsSinceEpoch(now.toMSecsSinceEpoch()));
    ASSERT_TRUE(summary.lastMemoryUpdateAt.has_value());
    EXPECT_GE(*summary.lastMemoryUpdateAt, now.addSecs(-1));
    EXPECT_EQ(summary.agentCount + summary.skillCount + summary.diskUsageBytes, 0);
}

TEST_F(MurnRepositoryTest, EachMemoryUpsertAddsTheNextCurrentVersion) {
    runTask(repository->upsertMemory(kMurnId, "v1", {}));
    runTask(repository->upsertMemory(kMurnId, "v2", {3}));
    runTask(repository->upsertMemory(kMurnId, "v3", {5, 6}));
    runTask(repository->upsertMemory(kMurnId + 1, "other", {}));
    EXPECT_EQ(column("SELECT version || ':' || is_current || ':' || content || ':' || "
                     "source_activity_ids FROM murn_memories WHERE murn_id = '42' AND "
                     "topic = 'MEMORY' ORDER BY version"),
              (QStringList{"1:0:v1:", "2:0:v2:3", "3:1:v3:5,6"}));
    EXPECT_EQ(column("SELECT is_current FROM murn_memories WHERE murn_id = '43'"),
              QStringList{"1"});
}

TEST_F(MurnRepositoryTest, AFailedMemoryInsertKeepsThePreviousCurrentVersion) {
    runTask(repository->upsertMemory(kMurnId, "kept", {}));
    db->execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON murn_memories WHEN new.content = 'refused' "
        "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    testing_support::LogCapture log;
    EXPECT_THROW(runTask(repository->upsertMemory(kMurnId, "refused", {})), SQLite::Exception);
    EXPECT_TRUE(log.contains("upsertMemory failed"));
    EXPECT_EQ(column("SELECT content FROM murn_memories WHERE is_current = 1"),
              QStringList{"kept"});
}

TEST_F(MurnRepositoryTest, AnUnreadableRowEmptiesTheListWithAnErrorLine) {
    db->execute(
        "INSERT INTO murn_activities (id, murn_id, type, content, created_at) "
        "VALUES ('1', '42', 'homeConversation', 'x', 'not a time')");
    testing_support::LogCapture log;
    EXPECT_TRUE(runTask(repository->getRecentActivities(kMurnId, 5)).isEmpty());
    EXPECT_TRUE(log.contains("getRecentActivities failed"));
}

// The account file lies in the test's own home: a repeated run starts from an empty file.
class MurnRepositoryReleaseTest : public velmora_testing::HomeDirTest {
protected:
    void TearDown() override {
        velmora::DatabaseHelper::instance().resetForTesting();
        HomeDirTest::TearDown();
    }
};

TEST_F(MurnRepositoryReleaseTest, AReleasedHandleFailsWritesAndEmptiesReads) {
    auto& helper = velmora::DatabaseHelper::instance();
    runTask(helper.initForAccount("murn-release"));
    std::shared_ptr<velmora::AccountDatabase> db = runTask(helper.database());
    MurnDbMigration::run(*db);
    MurnRepository repository(db);
    EXPECT_TRUE(
        runTask(repository.insertActivity(kMurnId, activityAt(1, QDateTime::currentDateTime()))));
    helper.resetForTesting();

    EXPECT_THROW(
        runTask(repository.insertActivity(kMurnId, activityAt(2, QDateTime::currentDateTime()))),
        framework::StateError);
    EXPECT_THROW(runTask(repository.upsertMemory(kMurnId, "x", {})), framework::StateError);
    EXPECT_TRUE(runTask(repository.getRecentActivities(kMurnId, 5)).isEmpty());
    EXPECT_EQ(runTask(repository.getTotalActivityCount(kMurnId)), 0);
    EXPECT_EQ(runTask(repository.getWorkspaceSummary(kMurnId)),
              models::MurnWorkspaceSummary::empty("42"));
}

}  // namespace
}  // namespace quintarel
