#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

#include "client/app/app_fixture.h"
#include "client/app/shell/tab_screen.h"
#include "framework/config/application.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/router_error_page.h"
#include "framework/stores/auth_store.h"
#include "support/print_to.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

// The shell routes of the application's table that hide the sidebar, as locations with every
// path value 1.
QStringList hiddenShellLocations() {
    client::RouteTable table;
    for (const client::RouteContribution& contribute : client::routeContributions()) {
        contribute(table);
    }
    QStringList locations;
    const std::function<void(const std::vector<framework::Route>&, const QString&)> collect =
        [&](const std::vector<framework::Route>& routes, const QString& parent) {
            for (const framework::Route& route : routes) {
                QString path = route.path;
                if (!parent.isEmpty()) path = parent + u'/' + path.mid(path.startsWith(u'/'));
                if (route.navBar == framework::NavBar::hidden) {
                    locations << QString(path).replace(QRegularExpression(":\\w+"), "1");
                }
                collect(route.routes, path);
            }
        };
    collect(table.shellRoutes, {});
    return locations;
}

class HiddenPagesTest : public testing_support::AppTest {};

// A page without the sidebar is no dead end: opened from the dashboard, it shows a back arrow,
// and Esc leads back to the dashboard with its sidebar.
TEST_F(HiddenPagesTest, EveryPageWithoutTheSidebarHasABackArrowAndEscGoesBack) {
    seedPreferences([](framework::PreferenceStore& store) {
        framework::SharedPreferenceHelper prefs(
            std::shared_ptr<framework::PreferenceStore>(&store, [](auto*) {}));
        runTask(prefs.setInitSelectedLanguage());
    });
    start();
    ASSERT_TRUE(waitUntil([&] { return location() == "/login"; }));
    const auto auth = framework::Application::getIt().get<framework::AuthStore>();
    runTask(auth->loginByPwd(server->settings().demoPhone, server->settings().demoPassword));
    ASSERT_TRUE(waitUntil([&] { return location() == "/dashboard"; }));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto sidebarShown = [&] {
        auto* shell = window->findChild<client::TabScreen*>();
        return shell && shell->sidebar() && shell->sidebar()->isVisible();
    };

    const QStringList locations = hiddenShellLocations();
    ASSERT_GT(locations.size(), 20);
    // A page opened without what it needs (no subject chosen) may tell so in a dialog: that
    // dialog is closed, and the window takes the keys again.
    const auto closeDialogs = [&] {
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    };
    for (const QString& hidden : locations) {
        SCOPED_TRACE(hidden.toStdString());
        // The user mode's home is left through the mode's own exit, never by going back.
        if (hidden == QLatin1String("/subject/home")) continue;
        client::router().go(QStringLiteral("/dashboard"));
        ASSERT_TRUE(waitUntil(sidebarShown));
        ASSERT_TRUE(closeDialogs());
        auto pushed = client::router().push(hidden);
        if (location() != hidden) {  // a guard sent it elsewhere
            client::router().go(QStringLiteral("/dashboard"));
            runTask(std::move(pushed));
            continue;
        }
        QTest::qWait(50);
        ASSERT_TRUE(closeDialogs());
        // Paths of 1s that a page cannot be built from show the router's own page instead.
        const bool errorPage = !window->findChildren<framework::RouterErrorPage*>().isEmpty();
        EXPECT_TRUE(errorPage || waitUntil([&] {
                        // Every page's arrow carries this one name.
                        for (auto* back :
                             window->findChildren<QWidget*>(QStringLiteral("appBarBack"))) {
                            if (back->isVisible()) return true;
                        }
                        return false;
                    }))
            << "no back arrow";
        EXPECT_TRUE(errorPage || !sidebarShown());
        window->setFocus();
        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return location() == "/dashboard" && sidebarShown(); }))
            << location().toStdString() << " active: "
            << (QApplication::activeWindow()
                    ? QApplication::activeWindow()->metaObject()->className()
                    : "none");
        if (location() != "/dashboard") client::router().go(QStringLiteral("/dashboard"));
        runTask(std::move(pushed));
    }
}

}  // namespace
