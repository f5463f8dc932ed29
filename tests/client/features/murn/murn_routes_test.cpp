#include "client/features/murn/murn_routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "client/app/shell/shell_fixture.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "framework/platform/confirm_dialog.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/pages/murn_dashboard_page/murn_dashboard_page.h"
#include "quintarel/pages/murn_list_page/murn_list_page.h"
#include "quintarel/stores/murn_store.h"
#include "support/shown_dialog.h"
#include "velmora/data/storage/account_database.h"

namespace {

using testing_support::waitUntil;

class MurnRoutesTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const QString file = murnDir.filePath(QStringLiteral("7_v3.db"));
        db = std::make_shared<velmora::AccountDatabase>(framework::openSqliteDatabase(file, false),
                                                        file);
        quintarel::MurnDbMigration::run(*db);
        store = std::make_shared<quintarel::MurnStore>(
            std::make_shared<quintarel::MurnDirectoryService>(murnDir.path()),
            std::make_shared<quintarel::MurnRepository>(db), nullptr);
        for (const auto& [id, name, type] :
             {std::tuple{12, QStringLiteral("科研助理"), models::MurnType::defaultPrivate},
              std::tuple{13, QStringLiteral("统计助理"), models::MurnType::custom}}) {
            models::MurnProfile profile;
            profile.id = id;
            profile.name = name;
            profile.type = type;
            profile.dir = QStringLiteral("murn_") + QString::number(id);
            store->upsertMurnProfile(profile);
        }
        framework::getIt().registerSingleton(store);
        client::RouteTable murns;
        client::registerMurnRoutes(murns);
        for (framework::Route& route : murns.shellRoutes) extraShellRoutes.push_back(route);
        captureShellRoute(QStringLiteral("/murns/:murnId/chat"));
        loginDemo();
        openWindow();
    }
    void TearDown() override {
        window.reset();
        router.reset();
        framework::getIt().unregister<quintarel::MurnStore>();
        ShellTest::TearDown();
    }
    QTemporaryDir murnDir;
    std::shared_ptr<velmora::AccountDatabase> db;
    std::shared_ptr<quintarel::MurnStore> store;
};

TEST_F(MurnRoutesTest, TheListOpensTheChosenMurnsChat) {
    router->go(QStringLiteral("/murns"));
    auto* list = page<quintarel::MurnListPage>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] { return list->selectedMurnId() == 12; }));
    EXPECT_TRUE(list->isTwoPane());
    savePicture(QStringLiteral("murn_list"));
    list->tapMurn(13);
    ASSERT_NE(list->detailAction(QStringLiteral("开始对话")), nullptr);
    list->detailAction(QStringLiteral("开始对话"))->click();
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/murns/13/chat"); }));
}

TEST_F(MurnRoutesTest, TheDashboardRouteStartsTheChatAndDeletingReturnsToTheList) {
    router->go(QStringLiteral("/murns/13/dashboard"));
    auto* dashboard = page<quintarel::MurnDashboardPage>();
    ASSERT_NE(dashboard, nullptr);
    EXPECT_EQ(dashboard->murnId(), 13);
    ASSERT_TRUE(waitUntil([&] { return !dashboard->isLoading(); }));
    savePicture(QStringLiteral("murn_dashboard"));
    ASSERT_NE(dashboard->quickAction(QStringLiteral("开始对话")), nullptr);
    dashboard->confirmDelete();
    framework::ConfirmDialog* confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (confirm = testing_support::shownDialog<framework::ConfirmDialog>()) != nullptr;
    }));
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/murns"); }));
    EXPECT_FALSE(store->findMurn(13));
    ASSERT_NE(page<quintarel::MurnListPage>(), nullptr);

    router->go(QStringLiteral("/murns/12/dashboard"));
    dashboard = page<quintarel::MurnDashboardPage>();
    ASSERT_NE(dashboard, nullptr);
    dashboard->quickAction(QStringLiteral("开始对话"))->click();
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/murns/12/chat"); }));
}

TEST_F(MurnRoutesTest, AMalformedIdShowsTheErrorPage) {
    router->go(QStringLiteral("/murns/abc/dashboard"));
    EXPECT_TRUE(showsNotFound());
}

}  // namespace
