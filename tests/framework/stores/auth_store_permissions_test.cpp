#include <gtest/gtest.h>

#include <QSignalSpy>

#include "framework/stores/auth_store.h"
#include "support/auth_store_fixture.h"
#include "support/print_to.h"

namespace {

using framework::Config;
using framework::SideBarTiles;
using testing_support::runTask;

using AuthStorePermissionsTest = testing_support::AuthStoreTest;

QList<SideBarTiles> candidateTiles() {
    QList<SideBarTiles> tiles;
    for (const char* key : {"dashboard", "project", "subject", "data", "device", "scholar",
                            "permission", "nearby", "harness", "creative-bench"}) {
        tiles.append(
            {QStringLiteral("science"), QString::fromLatin1(key), QString::fromLatin1(key)});
    }
    return tiles;
}

QStringList keysOf(const QList<SideBarTiles>& tiles) {
    QStringList keys;
    for (const SideBarTiles& tile : tiles) keys << tile.key;
    return keys;
}

TEST_F(AuthStorePermissionsTest, TilesFollowThePermittedPagesOfTheEdition) {
    const QString always = QStringLiteral("dashboard,project,subject,data,device,creative-bench");
    enum class Account { demo, admin, advanced };
    struct Case {
        const char* name;
        int languageType;
        Account account;
        QString tiles;
        QString homePage;
        bool advanced = false;
    };
    const Case cases[] = {
        {"research", 9, Account::demo,
         "dashboard,project,subject,data,device,scholar,creative-bench", "/dashboard"},
        {"research admin", 9, Account::admin,
         "dashboard,project,subject,data,device,scholar,permission,harness,creative-bench",
         "/dashboard", true},
        // The advanced demo account reaches the nearby devices.
        {"research advanced", 9, Account::advanced,
         "dashboard,project,subject,data,device,scholar,nearby,creative-bench", "/dashboard", true},
        {"screening", 10, Account::demo, always, "/subject"},
        {"quiz", 11, Account::demo, always, "/subject"},
        {"quiz admin", 11, Account::admin,
         "dashboard,project,subject,data,device,permission,creative-bench", "/subject", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config::languageType = c.languageType;
        const auto& s = server->settings();
        if (c.account == Account::demo) loginDemo();
        if (c.account == Account::admin) loginAdmin();
        if (c.account == Account::advanced)
            runTask(store->loginByPwd(s.advancedPhone, s.advancedPassword));
        EXPECT_EQ(store->isAdvanced(), c.advanced);
        runTask(store->queryMyPermission());
        EXPECT_EQ(keysOf(store->resetSidebarTileList(candidateTiles())).join(','), c.tiles);
        EXPECT_EQ(keysOf(store->sidebarTiles()).join(','), c.tiles);
        EXPECT_EQ(store->homePage(), c.homePage);
        runTask(store->logout());
    }
}

TEST_F(AuthStorePermissionsTest, WithoutPermissionsOnlyTheAlwaysShownTilesRemain) {
    EXPECT_EQ(keysOf(store->resetSidebarTileList(candidateTiles())).join(','),
              QStringLiteral("dashboard,project,subject,data,device,creative-bench"));
    EXPECT_EQ(store->homePage(), Config::homeRoute);
    EXPECT_TRUE(store->pages().isEmpty());
    EXPECT_EQ(store->getJsonId(), -1);
    EXPECT_TRUE(store->getIndexByGroup().isEmpty());
}

TEST_F(AuthStorePermissionsTest, ObserversSeeTheFilledTileList) {
    loginDemo();
    runTask(store->queryMyPermission());
    QStringList seen;
    QObject::connect(store.get(), &framework::AuthStore::sidebarTilesChanged, store.get(),
                     [&] { seen << keysOf(store->sidebarTiles()).join(','); });
    const QList<SideBarTiles> shown = store->resetSidebarTileList(candidateTiles());
    EXPECT_EQ(seen, QStringList{keysOf(shown).join(',')});
}

TEST_F(AuthStorePermissionsTest, APermissionIsTheFlagTheServerSent) {
    loginDemo();
    runTask(store->queryMyPermission());
    ASSERT_TRUE(store->userPermissions()->permissions.contains(QStringLiteral("permission:edit")));
    EXPECT_FALSE(store->hasPermission(QStringLiteral("permission:edit")));
    EXPECT_TRUE(store->hasPermission(QStringLiteral("project:create")));
    EXPECT_FALSE(store->hasPermission(QStringLiteral("no:such")));
    EXPECT_EQ(store->getJsonId(), 1);
}

TEST_F(AuthStorePermissionsTest, AHeldAnswerIsReusedUntilForced) {
    loginDemo();
    const QString path = QStringLiteral("/auth/queryMyPermission/9");
    runTask(store->queryMyPermission());
    runTask(store->queryMyPermission());
    EXPECT_EQ(server->requestsTo(path).size(), 1);
    runTask(store->queryMyPermission(true));
    EXPECT_EQ(server->requestsTo(path).size(), 2);
}

TEST_F(AuthStorePermissionsTest, AFailedQueryKeepsTheHeldAnswer) {
    loginDemo();
    const framework::UserPermissions held = runTask(store->queryMyPermission());
    server->injectFault(QStringLiteral("/auth/queryMyPermission/9"), {.httpStatus = 503});
    EXPECT_THROW(runTask(store->queryMyPermission(true)), std::exception);
    EXPECT_EQ(store->userPermissions(), held);
}

TEST_F(AuthStorePermissionsTest, ControlOfOthersRecordsIsForAdministrators) {
    struct Case {
        qint64 type;
        bool others;
        QString label;
    };
    const Case cases[] = {
        {0, true, QStringLiteral("管理员")},  {1000, true, QStringLiteral("超管理员")},
        {100, false, QStringLiteral("专家")}, {200, false, QStringLiteral("治疗师")},
        {2, false, QStringLiteral("用户")},   {3, false, QStringLiteral("未知")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        framework::UserInfo record;
        record.userId = 42;
        record.type = c.type;
        record.status = 1;
        runTask(store->switchUser(record));
        EXPECT_TRUE(store->hasCtrlPermission(42));
        EXPECT_EQ(store->hasCtrlPermission(43), c.others);
        EXPECT_EQ(store->userTypeStr(), c.label);
    }
}

TEST_F(AuthStorePermissionsTest, NameAndAvatarWithoutARecord) {
    EXPECT_EQ(store->nickName(), QStringLiteral("佚名"));
    EXPECT_TRUE(store->avatar().endsWith(QStringLiteral("/icons/emoji/emoji-84.svg")));
}

// The research bench's test tenant comes only from the deployment setting: unset, no tenant
// matches, not even an account whose tenant is empty too.
TEST_F(AuthStorePermissionsTest, TheTestTenantIsTheConfiguredOneOnly) {
    const QByteArray variable = "WORKSTATION_SCHOLAR_TEST_MERCHANT";
    const QByteArray saved = qgetenv(variable.constData());
    const QString demo = server->settings().demoTenantCode;
    struct Case {
        const char* name;
        QString setting;
        QString merchant;
        bool test;
    };
    const Case cases[] = {
        {"unset, no tenant", {}, {}, false},
        {"unset, demo tenant", {}, demo, false},
        {"another tenant configured", QStringLiteral("lab-test"), demo, false},
        {"the configured tenant", demo, demo, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setting.isEmpty()) {
            qunsetenv(variable.constData());
        } else {
            qputenv(variable.constData(), c.setting.toUtf8());
        }
        store->setMerchant(QStringLiteral("before"));
        QSignalSpy changed(store.get(), &framework::AuthStore::merchantChanged);
        store->setMerchant(c.merchant);
        EXPECT_EQ(changed.size(), 1);
        EXPECT_EQ(store->isDriskTestMerchant(), c.test);
        EXPECT_EQ(store->property("isDriskTestMerchant").toBool(), c.test);
    }
    qunsetenv(variable.constData());
    loginDemo();
    EXPECT_FALSE(store->isDriskTestMerchant()) << "the demo login is no test tenant by default";
    if (!saved.isNull()) qputenv(variable.constData(), saved);
}

}  // namespace
