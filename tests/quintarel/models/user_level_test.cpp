#include "quintarel/models/user_level.h"

#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "quintarel/models/onboarding_prefs.h"
#include "support/keyring_double.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace quintarel {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class UserLevelTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        framework::Clock::setFixed(now);
        preferences = runTask(framework::PreferenceStore::open(
            path("prefs"), {}, std::make_shared<testing_support::KeyringDouble>()));
    }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }

    void store(const QString& text) {
        ASSERT_TRUE(
            runTask(preferences->setString(framework::Preferences::quintarel_user_level(), text)));
    }
    static QString daysBack(int days) {
        return now.addMSecs(-qint64(days) * 86'400'000).toString(Qt::ISODateWithMs);
    }
    std::optional<QString> stored() const {
        return preferences->getString(framework::Preferences::quintarel_user_level());
    }

    static inline const QDateTime now = QDateTime(QDate(2025, 6, 15), QTime(10, 30, 0, 125));
    std::shared_ptr<framework::PreferenceStore> preferences;
};

TEST_F(UserLevelTest, AFreshInstallationStartsAtZeroAndTheFirstSessionGivesOne) {
    const UserLevel loaded = runTask(UserLevel::load(preferences));
    EXPECT_EQ(loaded, (UserLevel{0, now, 0, now}));
    EXPECT_EQ(loaded.label(), "新手");

    const UserLevel first = runTask(loaded.recordSession(preferences));
    EXPECT_EQ(first.sessionCount, 1);
    EXPECT_EQ(first.level, 1);
    ASSERT_TRUE(waitUntil([&] { return stored().has_value(); }));
    EXPECT_EQ(stored(), "2025-06-15T10:30:00.125|1|2025-06-15T10:30:00.125");
    EXPECT_EQ(runTask(UserLevel::load(preferences)), first);
}

TEST_F(UserLevelTest, MalformedRecordsGiveTheDefault) {
    for (const QString& text :
         {QStringLiteral("2025-06-01T10:00:00.000|3"),
          QStringLiteral("2025-06-01T10:00:00.000|three|2025-06-02T10:00:00.000"),
          QStringLiteral("yesterday|3|2025-06-02T10:00:00.000"), QStringLiteral("")}) {
        store(text);
        EXPECT_EQ(runTask(UserLevel::load(preferences)), (UserLevel{0, now, 0, now}))
            << text.toStdString();
    }
}

TEST_F(UserLevelTest, StoredRecordsAreGradedWhenLoaded) {
    struct Case {
        int firstDaysBack;
        int count;
        int lastDaysBack;
        int level;
    };
    const Case cases[] = {
        {60, 19, 31, 1},  // lapsed
        {60, 0, 31, 0},   // lapsed without sessions
        {60, 19, 30, 3},  // thirty days is no lapse
        {14, 20, 31, 4},  // an expert does not lapse
        {13, 20, 1, 3},  {7, 10, 0, 3}, {6, 10, 0, 2}, {2, 5, 0, 2},
        {3, 1, 0, 2},    {2, 4, 0, 1},  {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        store(daysBack(c.firstDaysBack) + "|" + QString::number(c.count) + "|" +
              daysBack(c.lastDaysBack));
        const UserLevel level = runTask(UserLevel::load(preferences));
        EXPECT_EQ(level.level, c.level)
            << c.firstDaysBack << "/" << c.count << "/" << c.lastDaysBack;
        EXPECT_EQ(level.sessionCount, c.count);
    }
}

TEST_F(UserLevelTest, FiveSessionsWithoutALapseAreAboveTheBeginnerLevel) {
    for (int count = 5; count < 20; ++count)
        EXPECT_GE(UserLevel::calculateLevel(now, now, count), 2) << count;
}

TEST_F(UserLevelTest, RecordingASessionClearsALapse) {
    store(daysBack(90) + "|12|" + daysBack(45));
    const UserLevel lapsed = runTask(UserLevel::load(preferences));
    EXPECT_EQ(lapsed.level, 1);
    const UserLevel next = runTask(lapsed.recordSession(preferences));
    EXPECT_EQ(next.level, 3);
    EXPECT_EQ(next.firstUsedAt, lapsed.firstUsedAt);
    EXPECT_EQ(next.lastUsedAt, now);
    EXPECT_EQ(next.sessionCount, 13);
}

TEST_F(UserLevelTest, MicrosecondTimesAreRead) {
    store("2025-06-01T08:00:00.123456|4|2025-06-14T09:00:00.000001");
    const UserLevel level = runTask(UserLevel::load(preferences));
    EXPECT_EQ(level.firstUsedAt, QDateTime(QDate(2025, 6, 1), QTime(8, 0, 0, 123)));
    EXPECT_EQ(level.lastUsedAt, QDateTime(QDate(2025, 6, 14), QTime(9, 0, 0, 0)));
    EXPECT_EQ(level.level, 2);
}

TEST_F(UserLevelTest, LabelsNameEveryLevel) {
    const QStringList labels = {"新手", "入门", "熟练", "进阶", "专家"};
    for (int i = 0; i < labels.size(); ++i) EXPECT_EQ(UserLevel::labelFor(i), labels[i]);
    EXPECT_EQ(UserLevel::labelFor(7), "专家");
    EXPECT_EQ(UserLevel::labelFor(-1), "专家");
}

TEST_F(UserLevelTest, OnboardingIsNeverCompletedUnlessStored) {
    EXPECT_FALSE(runTask(OnboardingPrefs::hasCompleted(preferences)));
    runTask(UserLevel::load(preferences));
    EXPECT_FALSE(runTask(OnboardingPrefs::hasCompleted(preferences)));
    EXPECT_FALSE(
        preferences->containsKey(framework::Preferences::quintarel_onboarding_completed()));
    runTask(preferences->setBool(framework::Preferences::quintarel_onboarding_completed(), true));
    EXPECT_TRUE(runTask(OnboardingPrefs::hasCompleted(preferences)));
}

}  // namespace
}  // namespace quintarel
