#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "client/app/shell/footer_widget.h"
#include "client/app/shell/shell_fixture.h"
#include "client/app/shell/sidebar.h"
#include "client/app/shell/tab_screen.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/services/user_mode_persistence.h"
#include "client/data/stores/project_store.h"
#include "client/features/dashboard/dashboard.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/push_widget_page.h"
#include "framework/utils/asset_path.h"
#include "framework/widgets/screen_furniture.h"
#include "support/log_capture.h"
#include "support/print_to.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class SidebarShellTest : public testing_support::ShellTest {
protected:
    client::TabScreen* shell() const {
        auto* nested = client::shellRouteNavigatorKey().currentNavigator();
        return nested ? qobject_cast<client::TabScreen*>(nested->parentWidget()) : nullptr;
    }
    client::Sidebar* sidebar() const { return shell() ? shell()->sidebar() : nullptr; }

    QStringList shownKeys() const {
        QStringList keys;
        for (const framework::SideBarTiles& tile : sidebar()->tiles()) keys.append(tile.key);
        return keys;
    }

    // Signs in, opens the dashboard and waits for the permitted tiles.
    void enterShell(bool admin = false) {
        admin ? loginAdmin() : loginDemo();
        openWindow();
        router->go(QStringLiteral("/dashboard"));
        ASSERT_NE(sidebar(), nullptr);
        ASSERT_TRUE(waitUntil([&] { return !sidebar()->tiles().isEmpty(); }));
    }
};

struct TileCase {
    const char* name;
    const char* edition;
    bool internal;
    bool admin;
    QStringList keys;
};

void PrintTo(const TileCase& c, std::ostream* os) { *os << c.name; }

class SidebarTilesTest : public SidebarShellTest, public ::testing::WithParamInterface<TileCase> {};

TEST_P(SidebarTilesTest, ShowsThePermittedCandidatesOfTheEdition) {
    const TileCase& c = GetParam();
    framework::Config::isInternal = c.internal;
    runTask(languages->changeLanguage(QStringLiteral("zh"), QString::fromLatin1(c.edition)));
    enterShell(c.admin);
    EXPECT_EQ(shownKeys(), c.keys);
    EXPECT_EQ(sidebar()->tiles().first().label, QStringLiteral("首页"));
    ASSERT_EQ(sidebar()->tileButtons().size(), c.keys.size());
    EXPECT_TRUE(sidebar()->tileButtons().first()->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Editions, SidebarTilesTest,
    ::testing::Values(
        // The stand-in permits "resource", "scholar" and "schedule" for the research edition;
        // "solution" is always shown.
        TileCase{"ResearchOutside",
                 "RES",
                 false,
                 false,
                 {"dashboard", "resource", "project", "subject", "solution", "schedule", "data",
                  "scholar", "device"}},
        TileCase{"ResearchInHospital",
                 "RES",
                 true,
                 false,
                 {"dashboard", "project", "subject", "data", "scholar", "device"}},
        TileCase{"ResearchAdministrator",
                 "RES",
                 true,
                 true,
                 {"dashboard", "project", "subject", "data", "scholar", "device", "permission",
                  "harness"}},
        // The screening and quiz editions are permitted the evaluator.
        TileCase{"Screening",
                 "SCA",
                 true,
                 false,
                 {"dashboard", "project", "subject", "evaluator", "data"}},
        TileCase{"Quiz",
                 "QIZ",
                 true,
                 true,
                 {"dashboard", "project", "subject", "evaluator", "data", "permission"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SidebarShellTest, TappingATileSelectsItAndGoesToItsRoute) {
    enterShell();
    savePicture(QStringLiteral("sidebar_shell_dashboard"));
    EXPECT_NE(page<client::Dashboard>(), nullptr);

    QTest::mouseClick(sidebar()->tileButtons().at(1), Qt::LeftButton);
    EXPECT_EQ(appStore->tabIndex(), 1);
    EXPECT_EQ(router->location(), QStringLiteral("/project"));
    EXPECT_TRUE(showsNotFound()) << "the project pages are not part of this build";

    router->go(QStringLiteral("/dashboard"));
    ASSERT_TRUE(waitUntil([&] { return sidebar() && !sidebar()->tiles().isEmpty(); }));
    EXPECT_TRUE(sidebar()->tileButtons().at(0)->isChecked()) << "the dashboard's tile is lit";
    QTest::mouseClick(sidebar()->tileButtons().at(0), Qt::LeftButton);
    EXPECT_EQ(appStore->tabIndex(), 0);
    EXPECT_NE(page<client::Dashboard>(), nullptr);
}

TEST_F(SidebarShellTest, ATileWithoutPagesKeepsTheSidebarAndItsErrorPageLeadsHome) {
    enterShell();
    QPointer<client::TabScreen> tabs = shell();
    QTest::mouseClick(sidebar()->tileButtons().at(1), Qt::LeftButton);
    ASSERT_TRUE(showsNotFound());
    savePicture(QStringLiteral("sidebar_shell_not_found"));
    EXPECT_EQ(shell(), tabs.data()) << "the page opens inside the shell";
    ASSERT_NE(sidebar(), nullptr);
    EXPECT_TRUE(sidebar()->isVisible());
    EXPECT_TRUE(sidebar()->tileButtons().at(1)->isChecked());

    // The tile can be chosen again, and another tile leaves the page.
    QTest::mouseClick(sidebar()->tileButtons().at(1), Qt::LeftButton);
    EXPECT_TRUE(showsNotFound());
    QTest::mouseClick(sidebar()->tileButtons().at(0), Qt::LeftButton);
    EXPECT_NE(page<client::Dashboard>(), nullptr);

    // Back from the page returns to the dashboard inside the same shell.
    QTest::mouseClick(sidebar()->tileButtons().at(2), Qt::LeftButton);
    ASSERT_TRUE(showsNotFound());
    page<framework::RouterErrorPage>()->goBack();
    EXPECT_NE(page<client::Dashboard>(), nullptr);
    EXPECT_EQ(shell(), tabs.data());

    // With a session its home button enters the account's home page, never the start-up splash.
    QTest::mouseClick(sidebar()->tileButtons().at(1), Qt::LeftButton);
    ASSERT_TRUE(showsNotFound());
    page<framework::RouterErrorPage>()->homeButton()->click();
    EXPECT_EQ(router->location(), authStore->homePage());
    EXPECT_NE(page<client::Dashboard>(), nullptr);

    // Without one it leads to the login page.
    runTask(authStore->logout());
    router->go(QStringLiteral("/login/nothing"));
    ASSERT_TRUE(showsNotFound());
    page<framework::RouterErrorPage>()->homeButton()->click();
    EXPECT_EQ(router->location(), QStringLiteral("/login"));
}

TEST_F(SidebarShellTest, BackFromAPageThatHidTheSidebarShowsItAsThePageShownHadIt) {
    extraShellRoutes.push_back(
        {.path = QStringLiteral("/full"),
         .builder = [](const framework::RouteState&) { return new QLabel(QStringLiteral("full")); },
         .navBar = framework::NavBar::hidden});
    enterShell();
    auto* bare = new QLabel(QStringLiteral("bare"));
    framework::pushWidgetPage(client::shellRouteNavigatorKey().currentNavigator(), bare,
                              QStringLiteral("bare"));
    ASSERT_NE(sidebar(), nullptr) << "a page without a route keeps the sidebar";
    auto full = router->push(QStringLiteral("/full"));
    EXPECT_EQ(sidebar(), nullptr);

    router->pop();
    EXPECT_EQ(topPage(), bare);
    ASSERT_NE(sidebar(), nullptr) << "the page shown again had the sidebar";
    EXPECT_TRUE(waitUntil([&] { return sidebar() && sidebar()->isVisible(); }));
    router->pop();
    EXPECT_NE(page<client::Dashboard>(), nullptr);
    EXPECT_NE(sidebar(), nullptr);
    runTask(std::move(full));
}

TEST_F(SidebarShellTest, TheLitTileIsThatOfThePageShown) {
    for (const char* path : {"/subject", "/subject/detail", "/profile", "/scoring", "/agent/x"}) {
        captureShellRoute(QString::fromLatin1(path));
    }
    enterShell();
    const auto litKeys = [&] {
        QStringList keys;
        for (QAbstractButton* button : sidebar()->tileButtons()) {
            if (button->isChecked()) keys << button->objectName().mid(5);
        }
        return keys;
    };
    const struct {
        const char* location;
        QStringList lit;
    } cases[] = {
        {"/subject", {"subject"}},
        {"/profile", {}},  // "我的" has no tile
        {"/subject/detail?from=list", {"subject"}},
        {"/scoring", {}},  // a review page is not the dashboard
        {"/agent/x", {}},
        {"/dashboard", {"dashboard"}},
    };
    for (const auto& c : cases) {
        router->go(QString::fromLatin1(c.location));
        EXPECT_EQ(litKeys(), c.lit) << c.location;
    }

    // Another edition's tiles light the page's own tile, not the old index.
    router->go(QStringLiteral("/subject"));
    runTask(languages->changeLanguage(QStringLiteral("zh"), QStringLiteral("SCA")));
    framework::Application::emit(framework::EventType::refreshLanguage);
    router->go(QStringLiteral("/dashboard"));
    EXPECT_EQ(litKeys(), QStringList{"dashboard"});
    EXPECT_EQ(appStore->tabIndex(), 0);
}

TEST_F(SidebarShellTest, ASelectionBeyondTheTilesMovesToTheFirstTile) {
    loginDemo();
    appStore->setTabIndex(8);
    openWindow();
    router->go(QStringLiteral("/nearby"));
    ASSERT_TRUE(waitUntil([&] { return sidebar() && !sidebar()->tiles().isEmpty(); }));
    EXPECT_EQ(sidebar()->tiles().size(), 6);
    EXPECT_EQ(appStore->tabIndex(), 0);
    EXPECT_EQ(router->location(), QStringLiteral("/dashboard"));
}

TEST_F(SidebarShellTest, RefreshLanguageRebuildsTheTilesOfTheNewEdition) {
    enterShell();
    runTask(languages->changeLanguage(QStringLiteral("zh"), QStringLiteral("SCA")));
    framework::Application::emit(framework::EventType::refreshLanguage);
    EXPECT_EQ(shownKeys(), (QStringList{"dashboard", "project", "subject", "data"}))
        << "the held permissions filter the quiz candidates";
}

TEST_F(SidebarShellTest, ASidebarShowsTheAccountAndEditionOfTheStoresItIsGiven) {
    // The locator's stores hold no account and the research edition; the sidebar is given
    // stores of its own, never registered: a signed-in account and the screening edition.
    auto account = std::shared_ptr<framework::AuthStore>(newStore());
    const auto& s = server->settings();
    runTask(account->loginByPwd(s.demoPhone, s.demoPassword));
    auto screening = std::make_shared<framework::LanguageStore>(
        std::make_shared<framework::AppRepository>(prefs));
    runTask(screening->changeLanguage(QStringLiteral("zh"), QStringLiteral("SCA")));
    ASSERT_EQ(languages->code(), QStringLiteral("RES"));
    ASSERT_NE(authStore->nickName(), account->nickName());

    client::Sidebar sidebar(0, {}, {.auth = account, .languages = screening});
    ASSERT_TRUE(waitUntil([&] { return !sidebar.tiles().isEmpty(); }));
    QStringList keys;
    for (const framework::SideBarTiles& tile : sidebar.tiles()) keys.append(tile.key);
    EXPECT_EQ(keys, (QStringList{"dashboard", "project", "subject", "evaluator", "data"}));
    EXPECT_EQ(account->sidebarTiles(), sidebar.tiles());
    EXPECT_TRUE(authStore->sidebarTiles().isEmpty());

    auto* footer = sidebar.findChild<client::FooterWidget*>();
    ASSERT_NE(footer, nullptr);
    auto* nickName = footer->findChild<QLabel*>(QStringLiteral("footerNickName"));
    ASSERT_NE(nickName, nullptr);
    EXPECT_EQ(nickName->text(), account->nickName());
}

// The header shows the application's own icon, the one the window and the login screen show.
TEST_F(SidebarShellTest, ItsHeaderShowsTheApplicationsIcon) {
    enterShell();
    auto* icon = sidebar()->findChild<QLabel*>(QStringLiteral("sidebarAppIcon"));
    ASSERT_NE(icon, nullptr);
    const QImage shown = icon->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(icon->size(), QSize(48, 48));
    // Its white heart lies across the middle, on the blue tile; a drawn letter left it blue.
    const QImage expected = QIcon(framework::resolveAssetPath(framework::AppIconWidget::appIcon))
                                .pixmap(QSize(48, 48), shown.devicePixelRatio())
                                .toImage();
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
              expected.convertToFormat(QImage::Format_ARGB32));
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() * 2 / 5);
    EXPECT_GT(middle.blue(), 230);
    EXPECT_GT(middle.red(), 230) << "the heart is white";
}

TEST_F(SidebarShellTest, ShellRoutesNeedASession) {
    openWindow();
    router->go(QStringLiteral("/dashboard"));
    EXPECT_EQ(router->location(), QStringLiteral("/login"));
    router->go(QStringLiteral("/nothing"));
    EXPECT_EQ(router->location(), QStringLiteral("/login"));
}

TEST_F(SidebarShellTest, UserModeAllowsOnlyItsOwnPages) {
    enterShell();
    client::UserModeGate::setActive(true);
    for (const QString& blocked :
         {QStringLiteral("/dashboard"), QStringLiteral("/subject"), QStringLiteral("/profile")}) {
        router->go(blocked);
        EXPECT_EQ(router->location(), QStringLiteral("/subject/home")) << blocked.toStdString();
    }
    router->go(QStringLiteral("/subject/resources"));
    EXPECT_EQ(router->location(), QStringLiteral("/subject/resources"));
    router->go(QStringLiteral("/login"));
    EXPECT_EQ(router->location(), QStringLiteral("/login"));
}

TEST_F(SidebarShellTest, ResumesTheUserModeTheAccountSaved) {
    const framework::VerifySmsResp login = loginDemo();
    models::UserSubject subject;
    subject.id = 5;
    subject.name = QStringLiteral("张晓明");
    runTask(client::UserModePersistence::activate(std::optional(subject), login.userId));
    captureShellRoute(QStringLiteral("/subject/detail"));
    openWindow();
    router->go(QStringLiteral("/dashboard"));
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/subject/detail"); }));
    ASSERT_TRUE(captured);
    EXPECT_TRUE(captured->extraMap().value(QStringLiteral("isSubjectMode")).toBool());
    EXPECT_FALSE(appStore->showNavBar());
    EXPECT_EQ(sidebar(), nullptr);
    EXPECT_EQ(research->userSubject(), subject);
    EXPECT_TRUE(client::UserModeGate::isActive());
}

TEST_F(SidebarShellTest, ATabScreenResumesTheUserModeIntoTheStoresItIsGiven) {
    // The locator holds the fixture's research store and no project store; the screen is given
    // stores of its own, never registered.
    const framework::VerifySmsResp login = loginDemo();
    models::UserSubject subject;
    subject.id = 5;
    subject.name = QStringLiteral("张晓明");
    runTask(client::UserModePersistence::activate(std::optional(subject), login.userId));
    auto ownResearch = std::make_shared<client::ResearchStore>();
    auto ownProjects = std::make_shared<client::ProjectStore>(
        std::make_shared<client::ProjectRepository>(std::make_shared<client::ProjectApi>(dio)));
    ASSERT_FALSE(framework::getIt().isRegistered<client::ProjectStore>());
    ASSERT_TRUE(appStore->showNavBar());

    client::TabScreen screen(new framework::Navigator(nullptr, nullptr), {.auth = authStore,
                                                                          .app = appStore,
                                                                          .languages = languages,
                                                                          .research = ownResearch,
                                                                          .projects = ownProjects});
    // The bar goes once the mode is restored, the groups loaded included.
    ASSERT_TRUE(waitUntil([&] { return !appStore->showNavBar(); }));
    EXPECT_EQ(ownResearch->userSubject(), subject);
    EXPECT_FALSE(ownProjects->researchGroups().isEmpty());
    EXPECT_EQ(research->userSubject(), std::nullopt) << "the locator's store stays as it was";
    EXPECT_TRUE(client::UserModeGate::isActive());
}

TEST_F(SidebarShellTest, AnUnreadableSavedSubjectLeavesTheShellAsItIs) {
    const framework::VerifySmsResp login = loginDemo();
    client::VersionedUserModeContext context;
    context.versionCode = QStringLiteral("res");
    context.isActive = true;
    context.payloadJson = QStringLiteral("{\"name\": 5}");
    context.userId = login.userId;
    runTask(client::UserModePersistence::saveContext(context));
    testing_support::LogCapture log;
    openWindow();
    router->go(QStringLiteral("/dashboard"));
    ASSERT_TRUE(waitUntil(
        [&] { return log.contains("Failed to restore user mode: payload is empty or invalid"); }));
    EXPECT_EQ(router->location(), QStringLiteral("/dashboard"));
    EXPECT_TRUE(appStore->showNavBar());
    EXPECT_FALSE(client::UserModeGate::isActive());
}

TEST_F(SidebarShellTest, AnotherAccountDoesNotEnterTheSavedUserMode) {
    const framework::VerifySmsResp demo = loginDemo();
    models::UserSubject subject;
    subject.id = 5;
    subject.name = QStringLiteral("张晓明");
    runTask(client::UserModePersistence::activate(std::optional(subject), demo.userId));
    runTask(store->logout());
    loginAdmin();
    openWindow();
    router->go(QStringLiteral("/dashboard"));
    ASSERT_TRUE(waitUntil([&] { return sidebar() && !sidebar()->tiles().isEmpty(); }));
    QTest::qWait(50);
    EXPECT_EQ(router->location(), QStringLiteral("/dashboard"));
    EXPECT_TRUE(appStore->showNavBar());
    EXPECT_FALSE(client::UserModeGate::isActive());
}

}  // namespace
