#include "quintarel/stores/murn_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include "framework/data/sharedpref/preference_store.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/support/murn_db_fixture.h"
#include "quintarel/support/murn_profiles.h"
#include "support/keyring_double.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_files.h"

namespace quintarel {
namespace {

using models::MurnActivity;
using models::MurnActivityType;
using models::MurnProfile;
using quintarel_testing::customMurn;
using quintarel_testing::defaultMurn;
using testing_support::runTask;
using testing_support::waitUntil;

class MurnStoreTest : public quintarel_testing::MurnDbTest {
protected:
    void SetUp() override {
        MurnDbTest::SetUp();
        MurnDbMigration::run(*db);
        directory = std::make_shared<MurnDirectoryService>(path("account"));
        repository = std::make_shared<MurnRepository>(db);
        preferences = runTask(framework::PreferenceStore::open(
            path("prefs"), {}, std::make_shared<testing_support::KeyringDouble>()));
        store = std::make_shared<MurnStore>(directory, repository, preferences);
    }
    void initializeWith(const QList<MurnProfile>& profiles) {
        for (const auto& p : profiles) runTask(directory->initializeMurnDirectories(p.dir));
        runTask(store->initialize(profiles));
        ASSERT_TRUE(
            waitUntil([&] { return store->workspaceSummaries().size() == profiles.size(); }));
    }

    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<MurnRepository> repository;
    std::shared_ptr<framework::PreferenceStore> preferences;
    std::shared_ptr<MurnStore> store;
};

TEST_F(MurnStoreTest, InitializeActivatesTheDefaultMurnAndLoadsEverySummary) {
    QSignalSpy loading(store.get(), &MurnStore::isLoadingChanged);
    initializeWith({customMurn(5, "c5"), defaultMurn(3)});
    EXPECT_EQ(store->activeMurnId(), 3);
    EXPECT_EQ(store->activeMurn()->dir, "default");
    ASSERT_TRUE(store->activeMurnSummary());
    EXPECT_GT(store->activeMurnSummary()->diskUsageBytes, 0) << "the initial files count";
    EXPECT_EQ(store->customMurns().size(), 1);
    EXPECT_EQ(loading.count(), 2);
    EXPECT_EQ(store->activeMurnMemoryPath(), directory->murnMemoryFilePath("default"));
    EXPECT_TRUE(store->toString().startsWith("murns: [MurnProfile(id: 5"));
}

TEST_F(MurnStoreTest, OnlyCustomOrNoMurnsLeaveNothingActive) {
    runTask(store->initialize({}));
    EXPECT_FALSE(store->activeMurnId());
    EXPECT_TRUE(store->workspaceSummaries().isEmpty());
    EXPECT_EQ(store->userLevel().sessionCount, 0) << "the level is loaded all the same";
    initializeWith({customMurn(5, "c5"), customMurn(6, "c6")});
    EXPECT_FALSE(store->activeMurnId());
}

TEST_F(MurnStoreTest, TheActiveDefaultIsPreferredOverAnInactiveOne) {
    MurnProfile inactive = defaultMurn(2);
    inactive.isActive = false;
    MurnProfile fresh = defaultMurn(9);
    fresh.dir = QStringLiteral("default9");
    initializeWith({inactive, fresh});
    EXPECT_EQ(store->defaultMurn()->id, 9);
    EXPECT_EQ(store->activeMurnId(), 9);
}

TEST_F(MurnStoreTest, DeletingFollowsTheDefaultRules) {
    initializeWith({defaultMurn(1), customMurn(5, "c5")});
    runTask(store->switchMurn(5));
    testing_support::LogCapture log;
    EXPECT_FALSE(runTask(store->deleteMurn(1)));
    EXPECT_TRUE(log.contains("Attempted to delete defaultPrivate Murn — rejected"));
    EXPECT_FALSE(runTask(store->deleteMurn(77)));

    QList<std::optional<qint64>> activeSeen;
    QObject::connect(store.get(), &MurnStore::activeMurnIdChanged, store.get(),
                     [&] { activeSeen.append(store->activeMurnId()); });
    EXPECT_TRUE(runTask(store->deleteMurn(5)));
    EXPECT_EQ(activeSeen, QList<std::optional<qint64>>{1}) << "the default became active first";
    EXPECT_FALSE(store->findMurn(5));
    EXPECT_FALSE(store->workspaceSummaries().contains(5));
    EXPECT_TRUE(QFile::exists(directory->murnDir("c5"))) << "the directory stays";
}

TEST_F(MurnStoreTest, SwitchingToTheActiveIdChangesNothing) {
    initializeWith({defaultMurn(1), customMurn(5, "c5")});
    const QDateTime before = store->findMurn(1)->lastActiveAt;
    QSignalSpy switching(store.get(), &MurnStore::isSwitchingChanged);
    runTask(store->switchMurn(1));
    EXPECT_EQ(switching.count(), 0);
    EXPECT_EQ(store->findMurn(1)->lastActiveAt, before);

    runTask(store->switchMurn(5));
    EXPECT_EQ(switching.count(), 2);
    EXPECT_GT(store->findMurn(5)->lastActiveAt, customMurn(5, "c5").lastActiveAt);
    runTask(store->switchMurn(404));
    EXPECT_EQ(store->activeMurnId(), 404);
    EXPECT_FALSE(store->activeMurn()) << "an id no profile has";
}

TEST_F(MurnStoreTest, DepositStoresOnceLogsTheDayAndCountsTheSummary) {
    initializeWith({defaultMurn(1)});
    const auto before = *store->activeMurnSummary();
    const MurnActivity activity(MurnActivityType::userAnnotation, QStringLiteral("复诊提醒"), false,
                                {.id = 11, .targetMurnId = QStringLiteral("not-a-number")});
    runTask(store->depositActivity(activity));
    runTask(store->depositActivity(activity));
    const auto after = *store->activeMurnSummary();
    EXPECT_EQ(after.totalActivityCount, before.totalActivityCount + 1);
    EXPECT_EQ(after.todayActivityCount, before.todayActivityCount + 1);
    EXPECT_EQ(after.lastSessionAt, activity.timestamp);
    const QString log = QString::fromUtf8(testing_support::contentOf(
        directory->murnDailyDir("default", activity.timestamp.date()) + "/activity_log.md"));
    EXPECT_EQ(log.count(QStringLiteral("复诊提醒")), 1) << "the repeated id is not logged";
    EXPECT_EQ(runTask(repository->getTotalActivityCount(1)), 1);
}

TEST_F(MurnStoreTest, UpsertActivatesOnlyTheDefaultOrTheOnlyMurn) {
    runTask(store->initialize({}));
    store->upsertMurnProfile(customMurn(5, "c5"));
    EXPECT_EQ(store->activeMurnId(), 5) << "the list holds exactly one";

    auto second = std::make_shared<MurnStore>(directory, repository, nullptr);
    runTask(second->initialize({customMurn(5, "c5")}));
    second->upsertMurnProfile(customMurn(6, "c6"));
    EXPECT_FALSE(second->activeMurnId()) << "a second custom Murn while none is active";
    second->upsertMurnProfile(defaultMurn(1));
    EXPECT_EQ(second->activeMurnId(), 1);

    auto third = std::make_shared<MurnStore>(directory, repository, nullptr);
    third->upsertMurnProfile(customMurn(5, "c5"));
    third->upsertMurnProfile(customMurn(5, "renamed"));
    EXPECT_EQ(third->murns().size(), 1);
    EXPECT_EQ(third->murns()[0].dir, "renamed");
}

}  // namespace
}  // namespace quintarel
