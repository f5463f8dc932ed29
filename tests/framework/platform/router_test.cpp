#include "framework/platform/router.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "framework/core/logging.h"
#include "framework/platform/completer.h"
#include "framework/platform/leave_guard.h"
#include "framework/platform/push_widget_page.h"
#include "framework/platform/router_error_page.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::NavBar;
using framework::Navigator;
using framework::NavigatorKey;
using framework::PageKind;
using framework::Route;
using framework::Router;
using framework::RouteState;

// Every page is a label naming its route pattern.
framework::PageBuilder labelPage() {
    return [](const RouteState& state) { return new QLabel(state.fullPath); };
}

Route page(QString path, NavBar navBar = NavBar::unchanged, std::vector<Route> children = {},
           PageKind kind = PageKind::material) {
    return Route{.path = std::move(path),
                 .builder = labelPage(),
                 .kind = kind,
                 .navBar = navBar,
                 .routes = std::move(children)};
}

// A cut of the application's table: top-level pages, a sidebar shell with nested children.
std::vector<Route> testRoutes(NavigatorKey* shellKey) {
    return {
        page(QStringLiteral("/")),
        page(QStringLiteral("/login"), NavBar::unchanged,
             {page(QStringLiteral("code/:mobile"), NavBar::hidden),
              page(QStringLiteral("review/:status"), NavBar::hidden, {}, PageKind::material)}),
        Route::shellRoute(
            shellKey,
            [](const RouteState&, Navigator* nested) {
                auto* shell = new QWidget();
                shell->setObjectName(QStringLiteral("shell"));
                auto* layout = new QVBoxLayout(shell);
                layout->addWidget(new QLabel(QStringLiteral("sidebar")));
                layout->addWidget(nested);
                return shell;
            },
            {
                page(QStringLiteral("/dashboard"), NavBar::shown),
                page(QStringLiteral("/resource"), NavBar::shown,
                     {page(QStringLiteral("zareve-bench"), NavBar::hidden)}),
                page(QStringLiteral("/subject"), NavBar::shown,
                     {page(QStringLiteral("detail"), NavBar::hidden,
                           {page(QStringLiteral("card/:tableType/:tplId"), NavBar::hidden),
                            page(QStringLiteral("psyReportReview"), NavBar::hidden, {},
                                 PageKind::slide),
                            page(QStringLiteral("/htp/view/:dataId"), NavBar::hidden)}),
                      page(QStringLiteral("detail/:tabIndex"), NavBar::hidden)}),
                page(QStringLiteral("/murns"), NavBar::shown,
                     {page(QStringLiteral(":murnId/chat"), NavBar::hidden),
                      page(QStringLiteral(":murnId/dashboard"))}),
            }),
        page(QStringLiteral("/error")),
    };
}

struct MatchCase {
    const char* location;
    const char* fullPath;  // "" when nothing matches
    QHash<QString, QString> parameters;
};

TEST(RouteMatching, TableOfLocations) {
    NavigatorKey shellKey(QStringLiteral("shell"));
    const std::vector<Route> routes = testRoutes(&shellKey);
    const MatchCase cases[] = {
        {"/", "/", {}},
        {"/login", "/login", {}},
        {"/login/review/7", "/login/review/:status", {{"status", "7"}}},
        {"/login/code/13800000000", "/login/code/:mobile", {{"mobile", "13800000000"}}},
        {"/login/code/%E4%B8%AD%20x", "/login/code/:mobile", {{"mobile", QStringLiteral("中 x")}}},
        {"/dashboard", "/dashboard", {}},
        {"/dashboard/", "/dashboard", {}},
        {"//subject//detail", "/subject/detail", {}},
        {"/subject/detail/psyReportReview", "/subject/detail/psyReportReview", {}},
        {"/subject/detail/3", "/subject/detail/:tabIndex", {{"tabIndex", "3"}}},
        {"/subject/detail/card/5/12",
         "/subject/detail/card/:tableType/:tplId",
         {{"tableType", "5"}, {"tplId", "12"}}},
        {"/subject/detail/htp/view/9", "/subject/detail/htp/view/:dataId", {{"dataId", "9"}}},
        {"/murns/7/chat", "/murns/:murnId/chat", {{"murnId", "7"}}},
        {"/login/review", "", {}},
        {"/nothing", "", {}},
        {"/dashboard/extra", "", {}},
        {"/Dashboard", "", {}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.location);
        const framework::RouteMatch match =
            framework::matchRoutes(routes, QString::fromUtf8(c.location));
        if (QByteArray(c.fullPath).isEmpty()) {
            EXPECT_FALSE(match.found());
            continue;
        }
        ASSERT_TRUE(match.found());
        EXPECT_EQ(match.levels.back().fullPath, QString::fromUtf8(c.fullPath));
        EXPECT_EQ(match.pathParameters, c.parameters);
    }
}

TEST(RouteMatching, ShellChildrenMatchUnderTheShell) {
    NavigatorKey shellKey(QStringLiteral("shell"));
    const std::vector<Route> routes = testRoutes(&shellKey);
    const framework::RouteMatch match = framework::matchRoutes(routes, "/subject/detail/3");
    ASSERT_EQ(match.levels.size(), 3u);
    EXPECT_TRUE(match.levels[0].route->shell);
    EXPECT_EQ(match.levels[1].matchedLocation, "/subject");
    EXPECT_EQ(match.levels[2].matchedLocation, "/subject/detail/3");
}

class RouterTest : public ::testing::Test {
protected:
    RouterTest()
        : _router(framework::RouterConfig{.navigatorKey = &_rootKey,
                                          .routes = testRoutes(&_shellKey)}) {
        _window.resize(800, 600);
        auto* layout = new QVBoxLayout(&_window);
        layout->addWidget(_router.navigator());
        _window.show();
    }

    Router& router() { return _router; }
    Navigator* root() { return _router.navigator(); }
    Navigator* shellNavigator() { return _shellKey.currentNavigator(); }
    // The page widget on top of the innermost navigator.
    QWidget* topWidget() {
        const Navigator::Page* page = root()->top();
        while (page && page->nested && page->nested->top()) page = page->nested->top();
        return page ? page->widget.data() : nullptr;
    }
    QString topText() {
        auto* label = qobject_cast<QLabel*>(topWidget());
        return label ? label->text() : QString();
    }

    NavigatorKey _rootKey{QStringLiteral("root")};
    NavigatorKey _shellKey{QStringLiteral("shell")};
    Router _router;
    QWidget _window;
};

TEST_F(RouterTest, StartsAtTheInitialLocationOnTheKeyedRootNavigator) {
    EXPECT_EQ(_rootKey.currentNavigator(), root());
    EXPECT_EQ(router().location(), "/");
    EXPECT_EQ(topText(), "/");
    EXPECT_EQ(Router::of(topWidget()), &router());
}

TEST_F(RouterTest, LogLinesNameTheRoutePatternNeverItsValues) {
    framework::applyDefaultLoggingRules();
    testing_support::LogCapture log;
    router().go(QStringLiteral("/login/code/13800000002?name=%E7%8E%8B%E5%B0%8F%E6%98%8E"));
    router().go(QStringLiteral("/nowhere/13800000002"));
    QLoggingCategory::setFilterRules(QString());
    EXPECT_TRUE(log.contains(QStringLiteral("location: /login/code/:mobile")))
        << log.lines().join('\n').toStdString();
    for (const QString& line : log.lines()) {
        for (const QString& hidden : {QStringLiteral("13800000002"), QStringLiteral("0002"),
                                      QStringLiteral("王小明"), QStringLiteral("%E7%8E%8B")})
            EXPECT_FALSE(line.contains(hidden)) << line.toStdString();
    }
}

TEST_F(RouterTest, QueryAndExtraReachThePage) {
    const QVariantMap extra{{"projectId", 4}};
    router().go("/resource/zareve-bench?libraryId=12&name=%E5%BA%93&libraryId=13", extra);
    const RouteState state = router().state();
    EXPECT_EQ(state.path, "/resource/zareve-bench");
    EXPECT_EQ(state.queryParameter("libraryId"), QString("12"));
    EXPECT_EQ(state.queryParameter("name"), QStringLiteral("库"));
    EXPECT_EQ(state.queryParameter("draftId"), std::nullopt);
    EXPECT_EQ(state.extraMap().value("projectId").toInt(), 4);
    router().go("/dashboard", QStringLiteral("not a map"));
    EXPECT_TRUE(router().state().extraMap().isEmpty());
}

TEST_F(RouterTest, GoInsideTheShellKeepsTheShellAndStacksParentPages) {
    router().go("/dashboard");
    ASSERT_EQ(root()->depth(), 1);
    QPointer<QWidget> shell = root()->top()->widget;
    EXPECT_EQ(shell->objectName(), "shell");
    ASSERT_NE(shellNavigator(), nullptr);
    EXPECT_EQ(shellNavigator()->parentWidget(), shell.data());
    EXPECT_EQ(topText(), "/dashboard");

    router().go("/subject/detail/3");
    EXPECT_EQ(root()->top()->widget, shell);
    ASSERT_EQ(shellNavigator()->depth(), 2);
    QPointer<QWidget> subjectPage = shellNavigator()->pages()[0].widget;
    EXPECT_EQ(qobject_cast<QLabel*>(subjectPage.data())->text(), "/subject");
    EXPECT_EQ(topText(), "/subject/detail/:tabIndex");
    EXPECT_EQ(router().state().intPathParameter("tabIndex"), 3);

    // Back from the detail reveals the parent page built by the go.
    ASSERT_TRUE(router().canPop());
    router().pop();
    EXPECT_EQ(router().location(), "/subject");
    EXPECT_EQ(topText(), "/subject");
    router().go("/subject/detail/3");
    ASSERT_EQ(shellNavigator()->depth(), 2) << "the detail opens again";
    EXPECT_EQ(shellNavigator()->pages()[0].widget, subjectPage);
    router().pop();

    // A go to a page the stack already holds keeps it alive.
    router().go("/subject/detail/2");
    router().go("/subject");
    EXPECT_EQ(shellNavigator()->pages()[0].widget, subjectPage);
    EXPECT_EQ(shellNavigator()->depth(), 1);
    EXPECT_EQ(router().location(), "/subject");

    // Leaving the shell replaces it.
    router().go("/login");
    EXPECT_EQ(root()->depth(), 1);
    EXPECT_EQ(topText(), "/login");
    EXPECT_TRUE(testing_support::waitUntil([&] { return shell.isNull(); }));
    EXPECT_EQ(_shellKey.currentNavigator(), nullptr);
}

TEST_F(RouterTest, PushReturnsTheValueOfPopAndGoDoesNot) {
    router().go("/dashboard");
    QPointer<QWidget> dashboard = topWidget();

    auto pushed = router().push("/subject/detail/card/5/12");
    EXPECT_EQ(router().location(), "/subject/detail/card/5/12");
    EXPECT_EQ(shellNavigator()->depth(), 2) << "only the pushed page goes on top of the shell";
    EXPECT_EQ(root()->depth(), 1);
    router().pop(QStringLiteral("saved"));
    EXPECT_EQ(testing_support::runTask(std::move(pushed)).toString(), "saved");
    EXPECT_EQ(router().location(), "/dashboard");
    EXPECT_EQ(topWidget(), dashboard.data()) << "back returns to the same page";

    // A top-level page pushed from the shell covers it; back reveals it unchanged.
    QPointer<QWidget> shell = root()->top()->widget;
    auto review = router().push("/login/review/2");
    EXPECT_EQ(root()->depth(), 2);
    router().pop();
    EXPECT_FALSE(testing_support::runTask(std::move(review)).isValid());
    EXPECT_EQ(root()->top()->widget, shell);

    // A go drops pushed pages: their pushes complete with nothing.
    auto dropped = router().push("/murns/7/chat");
    router().go("/murns");
    EXPECT_FALSE(testing_support::runTask(std::move(dropped)).isValid());
    EXPECT_FALSE(router().canPop());
    router().pop();
    EXPECT_EQ(router().location(), "/murns");
}

TEST_F(RouterTest, PushIntoTheShellFromOutsideBringsAShell) {
    router().go("/login");
    auto pushed = router().push("/murns/7/chat");
    ASSERT_EQ(root()->depth(), 2);
    EXPECT_EQ(shellNavigator()->depth(), 1);
    EXPECT_EQ(topText(), "/murns/:murnId/chat");
    router().pop(7);
    EXPECT_EQ(testing_support::runTask(std::move(pushed)).toInt(), 7);
    EXPECT_EQ(topText(), "/login");
}

TEST_F(RouterTest, SlidePageSlidesOutWhenPopped) {
    router().go("/subject/detail");
    auto pushed = router().push("/subject/detail/psyReportReview");
    QPointer<QWidget> slide = topWidget();
    router().pop(true);
    EXPECT_TRUE(testing_support::runTask(std::move(pushed)).toBool());
    EXPECT_EQ(topText(), "/subject/detail");
    EXPECT_TRUE(testing_support::waitUntil([&] { return slide.isNull(); }));
}

TEST_F(RouterTest, UnknownLocationsShowTheNotFoundPage) {
    router().go("/dashboard");
    router().go("/nothing?x=1");
    auto* notFound = qobject_cast<framework::RouterErrorPage*>(topWidget());
    ASSERT_NE(notFound, nullptr);
    EXPECT_EQ(notFound->titleLabel()->text(), QStringLiteral("页面不存在"));
    EXPECT_EQ(notFound->locationLabel()->text(), "/nothing?x=1");
    EXPECT_EQ(root()->depth(), 1);
    EXPECT_EQ(router().location(), "/nothing?x=1");

    notFound->homeButton()->click();
    EXPECT_EQ(router().location(), "/");

    // Pushed, it can be left with back.
    router().go("/dashboard");
    auto pushed = router().push("/dashboard/nothing");
    EXPECT_NE(qobject_cast<framework::RouterErrorPage*>(topWidget()), nullptr);
    router().pop();
    EXPECT_FALSE(testing_support::runTask(std::move(pushed)).isValid());
    EXPECT_EQ(router().location(), "/dashboard");
}

// The router of the application names its sidebar shell for locations outside "/login".
class ShellErrorRouterTest : public ::testing::Test {
protected:
    ShellErrorRouterTest()
        : _router(framework::RouterConfig{
              .navigatorKey = &_rootKey,
              .routes = testRoutes(&_shellKey),
              .errorShell = [this](const RouteState& state) -> NavigatorKey* {
                  return state.path.startsWith(QStringLiteral("/login")) ? nullptr : &_shellKey;
              },
              .homeLocation = [this] { return home; }}) {
        _window.resize(800, 600);
        auto* layout = new QVBoxLayout(&_window);
        layout->addWidget(_router.navigator());
        _window.show();
        _window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&_window));
    }

    framework::RouterErrorPage* shownErrorPage() {
        const Navigator::Page* page = _router.navigator()->top();
        while (page && page->nested && page->nested->top()) page = page->nested->top();
        return page ? qobject_cast<framework::RouterErrorPage*>(page->widget.data()) : nullptr;
    }
    // The shell widget on top of the root navigator, or null.
    QWidget* shownShell() {
        const Navigator::Page* top = _router.navigator()->top();
        return top && top->nested ? top->widget.data() : nullptr;
    }

    QString home = QStringLiteral("/dashboard");
    NavigatorKey _rootKey{QStringLiteral("root")};
    NavigatorKey _shellKey{QStringLiteral("shell")};
    Router _router;
    QWidget _window;
};

TEST_F(ShellErrorRouterTest, AMissingShellLocationShowsTheErrorPageInsideTheShell) {
    _router.go("/dashboard");
    QPointer<QWidget> shell = shownShell();
    ASSERT_NE(shell, nullptr);

    struct Case {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"Esc", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Alt+Left",
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier); }},
    };
    for (const Case& c : ways) {
        SCOPED_TRACE(c.how);
        _router.go("/scholar");
        ASSERT_NE(shownErrorPage(), nullptr);
        EXPECT_EQ(shownShell(), shell.data()) << "the shell and its sidebar stay";
        EXPECT_EQ(shownErrorPage()->locationLabel()->text(), "/scholar");
        EXPECT_EQ(_router.location(), "/scholar");
        // The focus may be anywhere in the window, the sidebar included.
        _window.setFocus();
        c.leave();
        EXPECT_EQ(_router.location(), "/dashboard");
        EXPECT_EQ(shownShell(), shell.data());
    }

    // Two missing locations in a row still lead back to the last real page.
    _router.go("/scholar");
    _router.go("/device");
    shownErrorPage()->goBack();
    EXPECT_EQ(_router.location(), "/dashboard");

    // Pushed, back pops it off the shell's stack and completes the push.
    auto pushed = _router.push("/device");
    ASSERT_NE(shownErrorPage(), nullptr);
    EXPECT_EQ(shownShell(), shell.data());
    EXPECT_EQ(_shellKey.currentNavigator()->depth(), 2);
    shownErrorPage()->goBack();
    EXPECT_FALSE(testing_support::runTask(std::move(pushed)).isValid());
    EXPECT_EQ(_router.location(), "/dashboard");

    // From outside the shell, the shell comes with the error page.
    _router.go("/login");
    _router.go("/scholar");
    ASSERT_NE(shownShell(), nullptr);
    ASSERT_NE(shownErrorPage(), nullptr);
    shownErrorPage()->goBack();
    EXPECT_EQ(_router.location(), "/login");

    // Locations the shell does not hold keep the full-window page.
    _router.go("/login/nothing");
    EXPECT_EQ(shownShell(), nullptr);
    ASSERT_NE(shownErrorPage(), nullptr);
}

// A page without the navigation bar has no sidebar to leave by: every back key, the mouse's back
// button and the arrow lead out of it, to the page below or, with none, home.
// The router's navigator alone in an active window of 800 × 600.
bool showActive(QWidget& window, Router& router) {
    window.resize(800, 600);
    (new QVBoxLayout(&window))->addWidget(router.navigator());
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

TEST(RouterBack, APageWithoutTheNavigationBarAlwaysLeadsBack) {
    NavigatorKey rootKey(QStringLiteral("root"));
    Route form{.path = QStringLiteral("/form"),
               .builder =
                   [](const RouteState&) {
                       auto* page = new QWidget;
                       auto* field = new QLineEdit(QStringLiteral("ab"), page);
                       field->setObjectName(QStringLiteral("field"));
                       (new QVBoxLayout(page))->addWidget(field);
                       return page;
                   },
               .navBar = NavBar::hidden};
    Router router({.navigatorKey = &rootKey,
                   .routes = {page(QStringLiteral("/dashboard"), NavBar::shown),
                              page(QStringLiteral("/scholar"), NavBar::hidden), form},
                   .initialLocation = QStringLiteral("/dashboard"),
                   .homeLocation = [] { return QStringLiteral("/dashboard"); }});
    QWidget window;
    ASSERT_TRUE(showActive(window, router));
    const auto top = [&] { return router.navigator()->top()->widget.data(); };

    EXPECT_FALSE(router.canGoBack()) << "home, with the sidebar, is not a dead end";
    struct Case {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"Esc", [&] { QTest::keyClick(&window, Qt::Key_Escape); }},
        {"Alt+Left", [&] { QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier); }},
        {"Backspace", [&] { QTest::keyClick(&window, Qt::Key_Backspace); }},
        {"mouse back", [&] { QTest::mouseClick(top(), Qt::BackButton); }},
    };
    for (const Case& c : ways) {
        SCOPED_TRACE(c.how);
        router.go(QStringLiteral("/scholar"));
        ASSERT_TRUE(router.canGoBack());
        window.setFocus();
        c.leave();
        EXPECT_EQ(router.location(), "/dashboard");
        // Pushed over the dashboard, the same way pops it and completes the push.
        auto pushed = router.push(QStringLiteral("/scholar"));
        c.leave();
        EXPECT_EQ(router.location(), "/dashboard");
        EXPECT_EQ(router.navigator()->depth(), 1);
        EXPECT_FALSE(testing_support::runTask(std::move(pushed)).isValid());
    }

    // A text field keeps Backspace for itself; Esc still leaves.
    router.go(QStringLiteral("/form"));
    auto* field = top()->findChild<QLineEdit*>(QStringLiteral("field"));
    field->setFocus();
    field->end(false);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(router.location(), "/form");
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(router.location(), "/dashboard");
}

// Esc first closes what the page has open over it: a drop-down's list or a menu closes and the
// page stays.
TEST(RouterBack, EscClosesAnOpenListOrMenuBeforeItLeavesThePage) {
    NavigatorKey rootKey(QStringLiteral("root"));
    Route form{.path = QStringLiteral("/form"),
               .builder =
                   [](const RouteState&) {
                       auto* page = new QWidget;
                       auto* box = new QComboBox(page);
                       box->setObjectName(QStringLiteral("box"));
                       box->addItems({QStringLiteral("a"), QStringLiteral("b")});
                       (new QVBoxLayout(page))->addWidget(box);
                       auto* menu = new QMenu(page);
                       menu->setObjectName(QStringLiteral("menu"));
                       menu->addAction(QStringLiteral("a"));
                       return page;
                   },
               .navBar = NavBar::hidden};
    Router router({.navigatorKey = &rootKey,
                   .routes = {page(QStringLiteral("/dashboard"), NavBar::shown), form},
                   .initialLocation = QStringLiteral("/dashboard"),
                   .homeLocation = [] { return QStringLiteral("/dashboard"); }});
    QWidget window;
    ASSERT_TRUE(showActive(window, router));
    auto pushed = router.push(QStringLiteral("/form"));
    QWidget* shown = router.navigator()->top()->widget;
    auto* box = shown->findChild<QComboBox*>(QStringLiteral("box"));
    auto* menu = shown->findChild<QMenu*>(QStringLiteral("menu"));
    ASSERT_TRUE(box && menu);
    box->setFocus();

    const struct {
        const char* what;
        std::function<void()> open;
    } cases[] = {{"drop-down", [&] { box->showPopup(); }},
                 {"menu", [&] { menu->popup(box->mapToGlobal(QPoint(0, 0))); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(router.location(), "/form");
    }

    // With nothing open, Esc leaves.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(router.location(), "/dashboard");
    EXPECT_FALSE(testing_support::runTask(std::move(pushed)).isValid());
}

// A page holding something to lose, inside a wrapper as route builders often make it: each
// question waits for the test's answer.
class GuardedPart : public QLabel, public framework::LeaveGuard {
public:
    using QLabel::QLabel;
    QCoro::Task<bool> mayLeave() override {
        ++asked;
        answer = std::make_shared<framework::Completer<bool>>();
        const auto waiting = answer;
        co_return co_await waiting->future();
    }
    int asked = 0;
    std::shared_ptr<framework::Completer<bool>> answer;
};

TEST(RouterBack, APageThatHoldsALeaveGuardIsLeftOnlyWhenItAgrees) {
    NavigatorKey rootKey(QStringLiteral("root"));
    QPointer<GuardedPart> part;
    Route guarded{.path = QStringLiteral("/bench"),
                  .builder =
                      [&part](const RouteState&) {
                          auto* page = new QWidget;
                          part = new GuardedPart(QStringLiteral("bench"), page);
                          (new QVBoxLayout(page))->addWidget(part);
                          return page;
                      },
                  .navBar = NavBar::hidden};
    Router router({.navigatorKey = &rootKey,
                   .routes = {page(QStringLiteral("/dashboard"), NavBar::shown), guarded},
                   .initialLocation = QStringLiteral("/dashboard"),
                   .homeLocation = [] { return QStringLiteral("/dashboard"); }});
    QWidget window;
    ASSERT_TRUE(showActive(window, router));

    auto pushed = router.push(QStringLiteral("/bench"));
    ASSERT_TRUE(part);
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::mouseClick(part, Qt::BackButton);
    EXPECT_EQ(part->asked, 1) << "a second back while asking asks no second time";
    part->answer->complete(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(router.location(), "/bench");

    router.back();
    ASSERT_EQ(part->asked, 2);
    part->answer->complete(true);
    ASSERT_TRUE(testing_support::waitUntil([&] { return router.location() == "/dashboard"; }));
    EXPECT_EQ(router.navigator()->depth(), 1);
    EXPECT_FALSE(testing_support::runTask(std::move(pushed)).isValid());
}

TEST_F(ShellErrorRouterTest, TheHomeButtonLeadsToTheConfiguredHome) {
    const struct {
        const char* home;
        const char* expected;
    } cases[] = {{"/dashboard", "/dashboard"}, {"/login", "/login"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home);
        home = QString::fromLatin1(c.home);
        _router.go("/nothing");
        ASSERT_NE(shownErrorPage(), nullptr);
        shownErrorPage()->homeButton()->click();
        EXPECT_EQ(_router.location(), c.expected);
    }
}

TEST_F(RouterTest, MalformedIntegerParameterShowsTheErrorPage) {
    Router strict(framework::RouterConfig{
        .routes = {Route{.path = "/review/:status", .builder = [](const RouteState& state) {
                             return new QLabel(QString::number(state.intPathParameter("status")));
                         }}}});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(strict.navigator());
    strict.go("/review/12");
    EXPECT_EQ(qobject_cast<QLabel*>(strict.navigator()->top()->widget.data())->text(), "12");
    strict.go("/review/abc");
    auto* error =
        qobject_cast<framework::RouterErrorPage*>(strict.navigator()->top()->widget.data());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->titleLabel()->text(), QStringLiteral("页面打开失败"));
}

TEST(RouterShell, AShellThatFailsAfterAdoptingItsNavigatorShowsTheErrorPage) {
    // The shell takes the navigator as its child, then fails: its destructor deletes it.
    struct FailingShell : QWidget {
        explicit FailingShell(Navigator* nested) {
            nested->setParent(this);
            throw framework::RouteError(QStringLiteral("no account"));
        }
    };
    NavigatorKey shellKey{QStringLiteral("shell")};
    Router router(framework::RouterConfig{
        .routes = {Route{.path = "/", .builder = [](const RouteState&) { return new QLabel; }},
                   Route::shellRoute(&shellKey,
                                     [](const RouteState&, Navigator* nested) -> QWidget* {
                                         return new FailingShell(nested);
                                     },
                                     {Route{.path = "/dashboard", .builder = [](const RouteState&) {
                                                return new QLabel;
                                            }}})}});
    QWidget window;
    (new QVBoxLayout(&window))->addWidget(router.navigator());
    router.go("/dashboard");
    EXPECT_NE(qobject_cast<framework::RouterErrorPage*>(router.navigator()->top()->widget.data()),
              nullptr);
    EXPECT_EQ(shellKey.currentNavigator(), nullptr);
}

TEST_F(RouterTest, RoutesDecideTheNavigationBar) {
    QSignalSpy spy(&router(), &Router::navBarRequested);
    router().go("/murns");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.takeFirst().at(0).toBool());
    router().go("/murns/7/dashboard");
    EXPECT_EQ(spy.count(), 0) << "the agent dashboard leaves the bar as it was";
    router().go("/murns/7/chat");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.takeFirst().at(0).toBool());
    router().pop();
    ASSERT_EQ(spy.count(), 1) << "the revealed page decides again";
    EXPECT_TRUE(spy.takeFirst().at(0).toBool());
}

// One step of a navigation: push a location, push a page without a route (""), or pop
// ("pop"); then the bar the shell shows.
struct BarStep {
    const char* action;
    bool shown;
};

struct RevealedBarCase {
    const char* name;
    const char* start;
    std::vector<BarStep> steps;
};

TEST_F(RouterTest, APoppedPageLeavesTheBarAsThePageShownHadIt) {
    const std::vector<RevealedBarCase> cases = {
        {"a page without a route over the list",
         "/murns",
         {{"", true}, {"/murns/7/chat", false}, {"pop", true}, {"pop", true}}},
        {"the dashboard's route over the list",
         "/murns",
         {{"/murns/7/dashboard", true}, {"/murns/7/chat", false}, {"pop", true}, {"pop", true}}},
        {"two pages without a route over the list",
         "/murns",
         {{"", true}, {"", true}, {"/murns/7/chat", false}, {"pop", true}, {"pop", true}}},
        {"the chat straight over the list", "/murns", {{"/murns/7/chat", false}, {"pop", true}}},
        {"a page without a route over a page that hides the bar",
         "/subject/detail",
         {{"", false}, {"/dashboard", true}, {"pop", false}, {"pop", false}}},
    };
    bool shown = false;
    QObject::connect(&router(), &Router::navBarRequested,
                     [&shown](bool requested) { shown = requested; });
    for (const RevealedBarCase& c : cases) {
        SCOPED_TRACE(c.name);
        shown = false;
        router().go(c.start);
        std::vector<QCoro::Task<QVariant>> pushes;
        for (const BarStep& step : c.steps) {
            const QString action = QString::fromUtf8(step.action);
            if (action == "pop") {
                router().pop();
            } else if (action.isEmpty()) {
                framework::pushWidgetPage(shellNavigator(), new QLabel(QStringLiteral("bare")),
                                          QStringLiteral("bare"));
            } else {
                pushes.push_back(router().push(action));
            }
            EXPECT_EQ(shown, step.shown)
                << "after " << step.action << " at " << router().location().toStdString();
        }
        router().go("/login");
        for (QCoro::Task<QVariant>& push : pushes) testing_support::runTask(std::move(push));
    }
}

TEST(RouterRedirect, RedirectsFollowUpToTheLimitAndStopOnLoops) {
    NavigatorKey shellKey(QStringLiteral("shell"));
    bool signedIn = false;
    framework::RouterConfig config{.routes = testRoutes(&shellKey)};
    config.routes.push_back(page(QStringLiteral("/loop-a")));
    config.redirect = [&signedIn](const RouteState& state) -> std::optional<QString> {
        if (state.path == "/loop-a") return QStringLiteral("/loop-b");
        if (state.path == "/loop-b") return QStringLiteral("/loop-a");
        if (state.path.startsWith("/chain/")) {
            const int n = state.path.mid(7).toInt();
            return n == 0 ? QStringLiteral("/dashboard") : QStringLiteral("/chain/%1").arg(n - 1);
        }
        if (!signedIn && state.fullPath == "/dashboard") return QStringLiteral("/login");
        return std::nullopt;
    };
    Router router(config);
    QWidget window;
    (new QVBoxLayout(&window))->addWidget(router.navigator());

    router.go("/dashboard");
    EXPECT_EQ(router.location(), "/login");
    signedIn = true;
    router.go("/dashboard");
    EXPECT_EQ(router.location(), "/dashboard");

    router.go("/chain/4");  // five redirects
    EXPECT_EQ(router.location(), "/dashboard");
    router.go("/chain/5");  // six
    EXPECT_NE(qobject_cast<framework::RouterErrorPage*>(router.navigator()->top()->widget.data()),
              nullptr);

    router.go("/loop-a");
    EXPECT_NE(qobject_cast<framework::RouterErrorPage*>(router.navigator()->top()->widget.data()),
              nullptr);
    EXPECT_EQ(router.location(), "/loop-a");
}

TEST(RouterLifetime, PendingPushCompletesWhenTheWindowCloses) {
    NavigatorKey shellKey(QStringLiteral("shell"));
    Router router(framework::RouterConfig{.routes = testRoutes(&shellKey)});
    auto window = std::make_unique<QWidget>();
    (new QVBoxLayout(window.get()))->addWidget(router.navigator());
    auto pushed = router.push("/login");
    window.reset();
    EXPECT_FALSE(testing_support::runTask(std::move(pushed)).isValid());
}

}  // namespace
