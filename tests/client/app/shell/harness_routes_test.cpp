#include "client/app/harness_routes.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "client/app/shell/shell_fixture.h"
#include "framework/platform/unsaved_work.h"
#include "models/api/harness_api.h"
#include "support/print_to.h"
#include "support/shown_dialog.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_settings_panel_state.h"
#include "velmora/widgets/harness/widgets/harness_detail_settings.h"
#include "velmora/widgets/harness/widgets/harness_settings_panel.h"

namespace {

class HarnessRoutesTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        framework::getIt().registerSingleton<models::HarnessApi>(
            std::make_shared<models::HarnessApi>(dio));
    }

    void TearDown() override {
        ShellTest::TearDown();
        framework::getIt().unregister<models::HarnessApi>();
    }

    // The application's guards and pages for these locations: the shell's, then the console's.
    void openHarnessWindow() {
        client::RouteTable table;
        table.topLevel.push_back(
            {.path = QStringLiteral("/login"),
             .builder = [](const framework::RouteState&) { return new QLabel("login"); }});
        client::registerShellRoutes(table);
        client::registerHarnessRoutes(table);
        table.shellRoutes.push_back(client::shellPage(QStringLiteral("/dashboard"),
                                                      framework::NavBar::shown,
                                                      [] { return new QLabel("dashboard"); }));
        router = std::make_unique<framework::Router>(client::routerConfig(std::move(table)));
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->navigator());
        router->go(QStringLiteral("/login"));
        window->show();
    }
};

TEST_F(HarnessRoutesTest, OnlyAnAccountWithTheRightReachesTheConsole) {
    openHarnessWindow();
    router->go(QStringLiteral("/harness"));
    EXPECT_EQ(router->location(), QStringLiteral("/login")) << "no session";

    loginDemo();
    router->go(QStringLiteral("/harness"));
    EXPECT_EQ(router->location(), authStore->homePage()) << "a researcher goes home";
    EXPECT_EQ(page<velmora::HarnessSettingsPanel>(), nullptr);
    router->go(QStringLiteral("/harness/detail"));
    EXPECT_EQ(router->location(), authStore->homePage());
}

TEST_F(HarnessRoutesTest, TheDetailPageWithoutExtrasTakesTheDefaultsAndTheStoresLanguage) {
    openHarnessWindow();
    loginAdmin();
    router->go(QStringLiteral("/harness"));
    auto pushed = router->push(QStringLiteral("/harness/detail"));
    auto* detail = page<velmora::HarnessDetailSettingsPage>();
    ASSERT_NE(detail, nullptr);
    const velmora::HarnessDetailSettingsPageState* state = detail->state();
    EXPECT_EQ(state->product(), 1);
    EXPECT_EQ(state->layer(), QStringLiteral("velmora"));
    EXPECT_EQ(state->clientPlatform(), QStringLiteral("desktop"));
    EXPECT_EQ(state->executionProfile(), QStringLiteral("full"));
    EXPECT_EQ(state->languageType(), 9) << "the edition RES";
    testing_support::waitUntil([state] { return !state->loading(); });
}

TEST_F(HarnessRoutesTest, TheAdministratorOpensTheConsoleAndItsDetailPage) {
    openHarnessWindow();
    loginAdmin();
    router->go(QStringLiteral("/harness"));
    auto* console = page<velmora::HarnessSettingsPanel>();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->state()->languageType(), 9) << "the edition RES";
    auto pushed = router->push(
        QStringLiteral("/harness/detail"),
        QVariantMap{{QStringLiteral("product"), 2}, {QStringLiteral("languageType"), 25}});
    auto* detail = page<velmora::HarnessDetailSettingsPage>();
    ASSERT_NE(detail, nullptr);
    const velmora::HarnessDetailSettingsPageState* state = detail->state();
    EXPECT_EQ(state->product(), 2);
    EXPECT_EQ(state->layer(), QStringLiteral("velmora"));
    EXPECT_EQ(state->clientPlatform(), QStringLiteral("desktop"));
    EXPECT_EQ(state->executionProfile(), QStringLiteral("full"));
    EXPECT_EQ(state->languageType(), 25);
    testing_support::waitUntil([state] { return !state->loading(); });
    QTest::mouseClick(detail->findChild<QToolButton*>(QStringLiteral("detailBack")),
                      Qt::LeftButton);
    EXPECT_EQ(page<velmora::HarnessSettingsPanel>(), console) << "back pops to the console";
    QTest::mouseClick(console->findChild<QToolButton*>(QStringLiteral("harnessBack")),
                      Qt::LeftButton);
    EXPECT_EQ(router->location(), authStore->homePage()) << "nothing to pop: home";
    testing_support::waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
}

// Opened from the sidebar (nothing below it), the console is left by Esc as by its arrow: home.
// Esc did nothing there, the page being outside the shell with no sidebar to leave by.
TEST_F(HarnessRoutesTest, EscLeavesTheConsoleForHomeAsItsArrowDoes) {
    openHarnessWindow();
    loginAdmin();
    router->go(QStringLiteral("/harness"));
    auto* console = page<velmora::HarnessSettingsPanel>();
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(router->canGoBack());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(router->location(), authStore->homePage());
    testing_support::waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
}

// An unsaved policy draft is asked about on every way out of the detail page, a route change
// among them, with the keyboard on "取消": Enter keeps the draft, "放弃并继续" leaves.
TEST_F(HarnessRoutesTest, AnUnsavedDraftIsAskedAboutOnEveryWayOutAndEnterKeepsIt) {
    openHarnessWindow();
    loginAdmin();
    router->go(QStringLiteral("/harness"));
    auto pushed = router->push(QStringLiteral("/harness/detail"));
    QPointer<velmora::HarnessDetailSettingsPage> detail =
        page<velmora::HarnessDetailSettingsPage>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !detail->state()->loading(); }));
    // The back keys are window shortcuts: they reach an active window only.
    QApplication::setActiveWindow(window.get());
    auto* key = detail->findChild<QLineEdit*>(QStringLiteral("policyKeyField"));
    key->setFocus();
    QTest::keyClicks(key, QStringLiteral("-edited"));
    ASSERT_TRUE(detail->state()->policyDraftDirty());
    EXPECT_EQ(framework::UnsavedWork::pending(), QStringList{"策略草稿"}) << "the quit list";
    const QString location = router->location();
    const auto asked = [] {
        velmora::HarnessDialog* shown = testing_support::shownDialog<velmora::HarnessDialog>();
        return shown && shown->isVisible() ? shown : nullptr;
    };
    const struct WayOut {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"Esc", [&] { QTest::keyClick(window.get(), Qt::Key_Escape); }},
        {"a sidebar tile", [&] { router->go(QStringLiteral("/dashboard")); }},
        {"a route change", [&] { router->go(QStringLiteral("/harness")); }},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.how);
        way.leave();
        velmora::HarnessDialog* question = nullptr;
        ASSERT_TRUE(testing_support::waitUntil([&] { return (question = asked()) != nullptr; }));
        EXPECT_EQ(question->windowTitle(), "存在未保存修改");
        ASSERT_EQ(QApplication::focusWidget(), question->cancelButton());
        QTest::keyClick(question->cancelButton(), Qt::Key_Return);
        ASSERT_TRUE(testing_support::waitUntil([&] { return asked() == nullptr; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(router->location(), location);
        ASSERT_TRUE(detail);
        EXPECT_TRUE(detail->isVisible());
        EXPECT_TRUE(detail->state()->policyDraftDirty());
    }

    // "放弃并继续" leaves, with nothing left to ask about.
    router->go(QStringLiteral("/dashboard"));
    velmora::HarnessDialog* question = nullptr;
    ASSERT_TRUE(testing_support::waitUntil([&] { return (question = asked()) != nullptr; }));
    QTest::mouseClick(question->applyButton(), Qt::LeftButton);
    EXPECT_TRUE(testing_support::waitUntil([&] { return !detail; })) << "the page went";
    EXPECT_EQ(router->location(), "/dashboard");
    EXPECT_TRUE(framework::UnsavedWork::pending().isEmpty());
    testing_support::waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
}

}  // namespace
