#include "framework/screen/loading/loading_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "framework/screen/screen_fixture.h"
#include "framework/screen/welcome/error_page.h"
#include "framework/screen/welcome/welcome_page.h"
#include "support/print_to.h"

namespace {

using framework::LoadingScreen;
using testing_support::waitUntil;

class LoadingScreenTest : public testing_support::ScreenTest {
protected:
    // The process starts again over the same preferences with a fresh store.
    void restart() {
        auto& locator = framework::Application::getIt();
        locator.unregister<framework::AuthStore>();
        store = newStore();
        locator.registerSingleton(std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {}));
        recorder.clear();
    }
    LoadingScreen::Services services() const {
        return {.auth = sharedStore(), .repository = repository, .app = appStore};
    }
    // Waits until the start-up decision has routed somewhere.
    QStringList settle() {
        waitUntil([&] { return recorder.count("routerGo") + recorder.count("onAuthFail") > 0; });
        QTest::qWait(50);
        return recorder.sequence();
    }
};

TEST_F(LoadingScreenTest, AStoredSessionIsRestoredAndEntersHome) {
    loginDemo();
    restart();
    LoadingScreen screen(services());
    testing_support::saveScreenPreview(&screen, QStringLiteral("loading"));
    EXPECT_EQ(settle(), (QStringList{"loginSuccess", "routerGo:/dashboard"}));
    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/refreshToken")).size(), 1);
    EXPECT_TRUE(store->isLoggedIn());
    // A second loading screen in the same process starts nothing.
    recorder.clear();
    LoadingScreen again(services());
    QTest::qWait(50);
    EXPECT_TRUE(recorder.events.isEmpty());
    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/refreshToken")).size(), 1);
}

TEST_F(LoadingScreenTest, AFailedRestoreEndsOnTheLoginPage) {
    loginDemo();
    restart();
    server->injectFault(QStringLiteral("/auth/refreshToken"),
                        {.envelopeCode = 401, .errorMsg = QStringLiteral("签名校验失败")});
    LoadingScreen screen(services());
    const QStringList events = settle();
    EXPECT_EQ(recorder.texts("routerGo").value(0), QStringLiteral("/login"))
        << events.join(' ').toStdString();
    EXPECT_FALSE(recorder.texts("routerGo").contains(QStringLiteral("/dashboard")));
    EXPECT_EQ(recorder.count("loginSuccess"), 0);
}

TEST_F(LoadingScreenTest, WithoutASessionTheLoginRoadStarts) {
    LoadingScreen screen(services());
    const QStringList events = settle();
    // The stand-in asks for the automatic login check, which finds no session: the shell's
    // "onAuthFail" handler routes to "/login".
    EXPECT_EQ(events, QStringList{"onAuthFail"});
    EXPECT_EQ(recorder.count("loginSuccess"), 0);
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/auth/refreshToken")).isEmpty());
}

TEST_F(LoadingScreenTest, OfflineAStoredSessionEntersWithoutARequest) {
    loginDemo();
    restart();
    appStore->setNetWorkEnabled(false);
    const auto before = server->requestsTo(QStringLiteral("/index/init")).size();
    LoadingScreen screen(services());
    EXPECT_EQ(settle(), QStringList{"routerGo:/dashboard"});
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/auth/refreshToken")).isEmpty());
    EXPECT_EQ(server->requestsTo(QStringLiteral("/index/init")).size(), before);
    EXPECT_EQ(store->userId(), server->database().demoAccountId());
    EXPECT_TRUE(store->isLoggedIn());
}

// The route a restored session hands to the store's init shows when the app-init request
// fails: home after a token, "/login" after a refresh that yields the empty text.
TEST_F(LoadingScreenTest, ARefreshYieldingNoTokenRestoresTowardsTheLoginPage) {
    struct Case {
        const char* name;
        std::optional<QByteArray> refreshReply;
        QString route;
    };
    const Case cases[] = {
        {"a new token", std::nullopt, QStringLiteral("/dashboard")},
        {"the empty text", QByteArray(R"({"code":200,"errorMsg":null,"data":""})"),
         QStringLiteral("/login")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loginDemo();
        restart();
        if (c.refreshReply) {
            server->injectFault(QStringLiteral("/auth/refreshToken"), {.body = *c.refreshReply});
        }
        server->injectFault(QStringLiteral("/index/init"), {.httpStatus = 503});
        LoadingScreen screen(services());
        EXPECT_EQ(settle(), QStringList{"routerGo:" + c.route});
    }
}

// A stored session whose account id is 0 or below is no session: no refresh, the login road.
TEST_F(LoadingScreenTest, AStoredSessionWithoutAnAccountIdTakesTheLoginRoad) {
    for (const qint64 accountId : {qint64(0), qint64(-5)}) {
        SCOPED_TRACE(accountId);
        testing_support::runTask(prefs->saveIsAuth(true));
        testing_support::runTask(prefs->saveUserId(accountId));
        restart();
        LoadingScreen screen(services());
        EXPECT_EQ(settle(), QStringList{"onAuthFail"});
        EXPECT_TRUE(server->requestsTo(QStringLiteral("/auth/refreshToken")).isEmpty());
    }
}

TEST_F(LoadingScreenTest, ARestoredAccountTakenOfflineGoesToItsReviewRoute) {
    loginDemo();
    server->database().setStatusAndType(server->database().demoAccountId(), 3, 200);
    restart();
    LoadingScreen screen(services());
    const QStringList events = settle();
    EXPECT_EQ(recorder.texts("routerGo").value(recorder.count("routerGo") - 1),
              QStringLiteral("/login/review/3"))
        << events.join(' ').toStdString();
    EXPECT_TRUE(recorder.texts("toast").contains(QStringLiteral("下线")));
    EXPECT_EQ(recorder.count("loginSuccess"), 0);
}

using WelcomeAndErrorTest = testing_support::ScreenTest;

TEST_F(WelcomeAndErrorTest, GreetingAndWayBack) {
    framework::Config::appName = QStringLiteral("科研工作站");
    framework::WelcomePage welcome;
    EXPECT_EQ(welcome.greeting()->text(), QStringLiteral("科研工作站欢迎您！"));
    testing_support::saveScreenPreview(&welcome, QStringLiteral("welcome"));

    loginDemo();
    testing_support::runTask(store->queryMyPermission());
    framework::ErrorPage error(sharedStore());
    testing_support::saveScreenPreview(&error, QStringLiteral("error"));
    recorder.clear();
    QTest::mouseClick(error.backButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.sequence(), QStringList{"routerGo:/dashboard"});
}

}  // namespace
