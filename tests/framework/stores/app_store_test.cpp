#include "framework/stores/app_store.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "framework/core/clock.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::AppStore;

class AppStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        framework::Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(9, 0, 1, 250)));
    }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }
    AppStore store;
};

TEST_F(AppStoreTest, AppendLogStampsEntriesAndSkipsEmptyOrOverLongTexts) {
    QSignalSpy changed(&store, &AppStore::logsChanged);
    store.appendLog(QString());
    store.appendLog(QString(10001, QLatin1Char('x')));
    EXPECT_EQ(store.logs(), QString());
    EXPECT_EQ(changed.count(), 0);

    store.appendLog(QStringLiteral("检查更新: 1.0(51) ok"));
    EXPECT_EQ(
        store.logs(),
        QString::fromUtf8("\n ----- [2024-05-01 09:00:01.250] ----- \n 检查更新: 1.0(51) ok"));
    store.appendLog(QString(10000, QLatin1Char('y')));
    EXPECT_TRUE(store.logs().endsWith(QString(10000, QLatin1Char('y'))));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(AppStoreTest, TheLogKeepsOnlyTheNewestEntriesAndNoSecrets) {
    for (int i = 0; i < AppStore::kMaxLogEntries + 3; ++i) {
        store.appendLog(QStringLiteral("entry-%1;").arg(i));
    }
    EXPECT_FALSE(store.logs().contains("entry-2;"));
    EXPECT_TRUE(store.logs().contains("entry-3;"));
    EXPECT_TRUE(store.logs().startsWith("\n ----- ["));
    EXPECT_EQ(store.logs().count("entry-"), AppStore::kMaxLogEntries);

    store.setLogs(QString());
    EXPECT_EQ(store.logs(), QString());
    store.appendLog(QStringLiteral(R"(request {"token":"abc123","page":1})"));
    EXPECT_FALSE(store.logs().contains("abc123"));
    EXPECT_TRUE(store.logs().contains("page"));
}

TEST_F(AppStoreTest, ShellFlagsChangedDuringABuildApplyAfterIt) {
    QSignalSpy navBar(&store, &AppStore::showNavBarChanged);
    {
        AppStore::BuildScope building(store);
        store.setShowNavBar(false);
        store.setIsSmallScreen();
        EXPECT_TRUE(store.showNavBar());
        EXPECT_FALSE(store.isDesktop());
    }
    ASSERT_TRUE(testing_support::waitUntil([&] { return !store.showNavBar(); }));
    EXPECT_TRUE(store.isDesktop());
    EXPECT_EQ(navBar.count(), 1);

    store.setShowNavBar(true);  // outside a build: at once
    EXPECT_TRUE(store.showNavBar());
    store.setTabIndex(3);
    store.setNetWorkEnabled(false);
    store.setKeyboardVisible(true);
    EXPECT_EQ(store.tabIndex(), 3);
    EXPECT_FALSE(store.networkEnabled());
    EXPECT_TRUE(store.keyboardVisible());
}

TEST_F(AppStoreTest, TextFormListsEveryValueInOrder) {
    EXPECT_EQ(store.toString(),
              "logs: ,\nupdateChecked: false,\ntabIndex: 0,\nshowNavBar: true,\nsidebarIconOnly: "
              "false,\nisSmallScreen: true,\nkeyboardVisible: false,\nnetworkEnabled: "
              "true,\nisVirtualMode: false\n    ");
}

}  // namespace
