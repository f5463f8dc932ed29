#include "framework/stores/auth_store.h"

#include <gtest/gtest.h>

#include <QTest>

#include "framework/core/errors.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/socket_client.h"
#include "framework/data/network/wss/gate_net.h"
#include "support/auth_store_fixture.h"
#include "support/freed_memory_scribble.h"
#include "support/keyring_double.h"
#include "support/log_capture.h"
#include "support/print_to.h"

namespace {

using framework::Config;
using framework::Preferences;
using testing_support::BusEvent;
using testing_support::runTask;
using testing_support::waitUntil;

using AuthStoreTest = testing_support::AuthStoreTest;

const BusEvent kLoginSuccess{QStringLiteral("loginSuccess"), QString()};
BusEvent routerGo(const QString& route) { return {QStringLiteral("routerGo"), route}; }
BusEvent toast(const QString& text) { return {QStringLiteral("toast"), text}; }

template <class T>
QCoro::Task<QString> failureTextOf(QCoro::Task<T> call) {
    try {
        co_await std::move(call);
        co_return QStringLiteral("succeeded");
    } catch (const framework::DriskDioException& e) {
        co_return e.text();
    }
}

TEST_F(AuthStoreTest, EveryLoginStoresTheSessionAndRoutesHome) {
    const auto& s = server->settings();
    struct Case {
        const char* name;
        std::function<QCoro::Task<framework::VerifySmsResp>(framework::AuthStore&)> login;
    };
    const Case cases[] = {
        {"password", [&](auto& st) { return st.loginByPwd(s.demoPhone, s.demoPassword); }},
        {"account", [&](auto& st) { return st.loginByAccount(s.demoPhone, s.demoPassword); }},
        {"sms code",
         [&](auto& st) {
             st.setPhone(s.demoPhone);
             st.setCode(s.smsCode);
             return st.verifySms();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        const framework::VerifySmsResp reply = runTask(c.login(*store));

        EXPECT_EQ(events, (std::vector<BusEvent>{kLoginSuccess, routerGo("/dashboard")}));
        EXPECT_TRUE(store->isLoggedIn());
        EXPECT_EQ(store->userId(), server->database().demoAccountId());
        EXPECT_EQ(store->userStatus(), 1);
        EXPECT_EQ(store->phone(), s.demoPhone);
        EXPECT_EQ(store->merchant(), s.demoTenantCode);
        EXPECT_EQ(store->channel(), QStringLiteral("drisklab"));
        ASSERT_TRUE(store->userInfo());
        EXPECT_EQ(storedToken(), reply.token);
        EXPECT_EQ(server->database().accountForToken(reply.token),
                  server->database().demoAccountId());
        EXPECT_EQ(storedUserId(), server->database().demoAccountId());
        EXPECT_EQ(storedFlag(Preferences::is_logged_in()), true);
        EXPECT_EQ(storedFlag(Preferences::is_auth()), true);
        EXPECT_EQ(repository->getUserInfoList().size(), 1);
    }
}

TEST_F(AuthStoreTest, TheSmsCodeNeverTravelsInTheReply) {
    const auto& s = server->settings();
    const QString text = runTask(store->sendSms(s.demoPhone, QString(), true));
    EXPECT_FALSE(text.contains(s.smsCode));
    const auto sent = server->requestsTo(QStringLiteral("/auth/sendSms"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["merchant"], s.demoTenantCode.toStdString());
}

TEST_F(AuthStoreTest, TheStandInsConsoleGivesTheSmsCodeWithoutThePhoneNumber) {
    const auto& s = server->settings();
    testing_support::LogCapture log;
    runTask(store->sendSms(s.demoPhone, QString(), true));
    EXPECT_TRUE(log.contains(s.smsCode)) << log.lines().join('\n').toStdString();
    EXPECT_FALSE(log.contains(s.demoPhone)) << log.lines().join('\n').toStdString();
}

TEST_F(AuthStoreTest, WithoutAChosenEditionAdmittedAccountsGoToAppSelection) {
    runTask(prefs->removeStorage(Preferences::init_selected_language));
    loginDemo();
    EXPECT_EQ(events, (std::vector<BusEvent>{kLoginSuccess, routerGo("/appSelection")}));
}

TEST_F(AuthStoreTest, AHeldAccountGoesToItsReviewRouteAndIsNotAdmitted) {
    const auto& s = server->settings();
    runTask(store->loginByPwd(s.reviewPhone, s.reviewPassword));
    EXPECT_EQ(events, (std::vector<BusEvent>{toast("审核中"), routerGo("/login/review/0")}));
    EXPECT_EQ(store->userStatus(), 0);
    EXPECT_FALSE(store->allowEnter());
    EXPECT_EQ(storedFlag(Preferences::is_auth()), false);
}

TEST_F(AuthStoreTest, AWrongPasswordFailsWithTheServersMessageAndChangesNothing) {
    const auto& s = server->settings();
    try {
        runTask(store->loginByPwd(s.demoPhone, QStringLiteral("wrong-password")));
        FAIL() << "the login did not fail";
    } catch (const framework::DriskDioException& e) {
        EXPECT_EQ(e.text(), QStringLiteral("账号或密码错误"));
    }
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(store->isLoggedIn());
    EXPECT_EQ(store->userId(), -1);
    EXPECT_FALSE(storedToken());
    EXPECT_FALSE(storedUserId());
}

TEST_F(AuthStoreTest, OnAuthRoutesByStatus) {
    struct Case {
        qint64 status;
        std::vector<BusEvent> expected;
    };
    const Case cases[] = {
        {1, {kLoginSuccess, routerGo("/dashboard")}},
        {7, {kLoginSuccess, routerGo("/dashboard")}},
        {0, {toast("审核中"), routerGo("/login/review/0")}},
        {6, {toast("拒绝"), routerGo("/login/review/6")}},
        {8, {toast("未知"), routerGo("/login/review/8")}},
        {-1, {toast("未知"), routerGo("/login/review/-1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        events.clear();
        store->onAuth(c.status);
        EXPECT_EQ(events, c.expected);
        ASSERT_TRUE(waitUntil([&] { return storedFlag(Preferences::is_auth()).has_value(); }));
        EXPECT_EQ(storedFlag(Preferences::is_auth()), c.status == 1 || c.status == 7);
        runTask(prefs->removeStorage(Preferences::is_auth()));
    }
}

TEST_F(AuthStoreTest, TheAuthSuccessPulseFallsAgain) {
    store->onAuth(1);
    EXPECT_TRUE(store->authSuccess());
    EXPECT_TRUE(waitUntil([&] { return !store->authSuccess(); }, std::chrono::seconds(2)));
}

TEST_F(AuthStoreTest, LogoutDropsTheAccountAndItsStoredSession) {
    loginAdmin();
    runTask(store->queryMyPermission());
    store->resetSidebarTileList({{"", "项目", "project"}, {"", "权限", "permission"}});
    ASSERT_EQ(store->sidebarTiles().size(), 2);

    EXPECT_TRUE(runTask(store->logout()));

    EXPECT_FALSE(store->isLoggedIn());
    EXPECT_EQ(store->userId(), -1);
    EXPECT_EQ(store->userType(), 2);
    EXPECT_EQ(store->phone(), QString());
    EXPECT_EQ(store->merchant(), Config::defaultMerchant);
    EXPECT_FALSE(store->userInfo());
    EXPECT_FALSE(store->userPermissions());
    EXPECT_TRUE(store->sidebarTiles().isEmpty());
    EXPECT_FALSE(store->hasPermission(QStringLiteral("permission:edit")));
    EXPECT_FALSE(store->isAdmin());
    // Everything is written by the time logout completes.
    EXPECT_EQ(storedToken(), QString());
    EXPECT_EQ(storedUserId(), -1);
    EXPECT_EQ(storedFlag(Preferences::is_logged_in()), false);
    EXPECT_EQ(storedFlag(Preferences::is_auth()), false);
    EXPECT_FALSE(prefStore->containsKey(Preferences::user_info()));
    EXPECT_EQ(runTask(store->getUserId()), -1);
}

TEST_F(AuthStoreTest, NoTokenIsRefreshedAfterLogout) {
    loginDemo();
    runTask(store->logout());
    events.clear();
    EXPECT_THROW(runTask(store->refreshToken()), framework::StateError);
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/auth/refreshToken")).isEmpty());
    EXPECT_EQ(events, (std::vector<BusEvent>{routerGo("/login")}));
}

TEST_F(AuthStoreTest, ALaterSessionDoesNotInheritThePreviousAccountsPermissions) {
    loginAdmin();
    runTask(store->queryMyPermission());
    ASSERT_TRUE(store->hasPermission(QStringLiteral("permission:edit")));
    runTask(store->logout());

    loginDemo();
    EXPECT_FALSE(store->userPermissions());
    runTask(store->queryMyPermission());
    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/queryMyPermission/9")).size(), 2);
    EXPECT_FALSE(store->hasPermission(QStringLiteral("permission:edit")));
    EXPECT_FALSE(store->pages().contains(QStringLiteral("permission")));
}

// The held answer is handed out as a copy: asking again keeps the pages the sidebar reads.
TEST_F(AuthStoreTest, AskingForTheHeldPermissionsKeepsThem) {
    loginDemo();
    const framework::UserPermissions first = runTask(store->queryMyPermission());
    ASSERT_FALSE(first.pages.isEmpty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(runTask(store->queryMyPermission()), first);
        EXPECT_EQ(store->pages(), first.pages);
    }
    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/queryMyPermission/9")).size(), 1);
}

TEST_F(AuthStoreTest, TheGatewayRefusingTheSessionSignsTheAccountOut) {
    const framework::VerifySmsResp login = loginDemo();
    server->database().revokeToken(login.token);
    events.clear();
    Config::wssUrl = server->gatewayUrl();
    auto socketClient = std::make_shared<framework::SocketClient>();
    auto gate = std::make_shared<framework::GateNet>(socketClient, prefs);
    framework::Application::getIt().registerSingleton(gate);

    socketClient->connect();
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<BusEvent>{routerGo("/login")}));
    EXPECT_FALSE(store->isLoggedIn());
    EXPECT_EQ(store->userId(), -1);
    EXPECT_TRUE(waitUntil([&] { return storedToken() == QString(); }));
    framework::NetworkModule::close();
    framework::Application::getIt().unregister<framework::GateNet>();
}

TEST_F(AuthStoreTest, RefreshIsOneRequestForManyRefusedCalls) {
    const framework::VerifySmsResp login = loginDemo();
    server->database().revokeToken(login.token);
    // The refresh answers late, so every refusal arrives while it runs even on a busy machine.
    server->injectFault(QStringLiteral("/auth/refreshToken"), {.delayMs = 400});

    std::vector<QCoro::Task<framework::UserPermissions>> calls;
    for (int i = 0; i < 3; ++i) calls.push_back(api->queryMyPermission());
    for (auto& call : calls) runTask(std::move(call));

    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/refreshToken")).size(), 1);
    const auto token = storedToken();
    ASSERT_TRUE(token);
    EXPECT_NE(*token, login.token);
    EXPECT_EQ(server->database().accountForToken(*token), server->database().demoAccountId());
    const auto retried = server->requestsTo(QStringLiteral("/auth/queryMyPermission/9"));
    ASSERT_EQ(retried.size(), 6);
    for (int i = 3; i < 6; ++i) EXPECT_EQ(retried[i].token, *token);
}

TEST_F(AuthStoreTest, ARefusedRefreshEndsOnTheLoginPage) {
    const framework::VerifySmsResp login = loginDemo();
    events.clear();
    server->injectFault(QStringLiteral("/auth/refreshToken"),
                        {.envelopeCode = 500, .errorMsg = QStringLiteral("服务异常")});
    EXPECT_THROW(runTask(store->refreshToken()), framework::DriskDioException);
    EXPECT_EQ(events, (std::vector<BusEvent>{routerGo("/login")}));
    EXPECT_EQ(storedToken(), login.token);
}

// After the backend refused a refresh, a call refused later (it went out with the same token
// and the stand-in held it past the refusal) gets no refresh of its own; the next login's
// token may be refreshed again.
TEST_F(AuthStoreTest, AfterARefusedRefreshNoRefreshIsSentUntilTheNextLogin) {
    const qint64 userId = server->database().demoAccountId();
    const QString password = server->settings().demoPassword;
    server->database().revokeToken(loginDemo().token);
    server->injectFault(QStringLiteral("/auth/refreshToken"), {.envelopeCode = 401});
    server->injectFault(QStringLiteral("/auth/verifyPassword"), {.delayMs = 1000});
    const auto runBoth = [&]() -> QCoro::Task<QStringList> {
        auto late = failureTextOf(api->verifyPassword(userId, password));
        auto early = failureTextOf(api->queryStatus(userId));
        QStringList texts;
        texts << co_await std::move(early);
        texts << co_await std::move(late);
        co_return texts;
    };
    EXPECT_EQ(runTask(runBoth()), QStringList(2, QStringLiteral("登录已过期")));
    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/refreshToken")).size(), 1);
    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/verifyPassword")).size(), 1);

    server->database().revokeToken(loginDemo().token);
    EXPECT_EQ(runTask(api->queryStatus(userId)), 1);
    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/refreshToken")).size(), 2);
}

TEST_F(AuthStoreTest, SwitchingAccountsDropsThePreviousAccountsState) {
    loginAdmin();
    runTask(store->queryMyPermission());
    store->resetSidebarTileList({{"", "权限", "permission"}});
    events.clear();

    const qint64 demoId = server->database().demoAccountId();
    framework::UserInfo record;
    record.userId = demoId;
    record.type = 200;
    record.status = 1;
    record.merchant = server->settings().demoTenantCode;
    record.phoneNumber = server->settings().demoPhone;
    record.token = server->database().issueToken(demoId);
    runTask(store->switchUser(record));

    EXPECT_EQ(store->userId(), demoId);
    EXPECT_EQ(store->userType(), 200);
    EXPECT_FALSE(store->userPermissions());
    EXPECT_TRUE(store->sidebarTiles().isEmpty());
    EXPECT_EQ(storedToken(), record.token);
    EXPECT_EQ(storedUserId(), demoId);
    EXPECT_EQ(events, (std::vector<BusEvent>{kLoginSuccess, routerGo("/dashboard")}));
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/auth/loginByPwd")).size() == 1);
}

TEST_F(AuthStoreTest, InitRestoresAStoredSession) {
    loginDemo();
    events.clear();
    auto restarted = newStore();
    const framework::InitData data = runTask(restarted->init(QStringLiteral("/dashboard")));

    EXPECT_FALSE(data.wechat.autologin);
    EXPECT_TRUE(restarted->initStarted());
    EXPECT_TRUE(restarted->isLoggedIn());
    EXPECT_EQ(restarted->userId(), server->database().demoAccountId());
    EXPECT_EQ(restarted->phone(), server->settings().demoPhone);
    EXPECT_EQ(restarted->time(), data.time);
    EXPECT_EQ(events, (std::vector<BusEvent>{kLoginSuccess, routerGo("/dashboard")}));
}

// The clinical desktop app signs in and restores its session like the research one.
TEST_F(AuthStoreTest, TheClinicalDesktopAppSignsInAndRestoresItsSession) {
    Config::appCode = QStringLiteral("morvanet_clinical_desktop");
    loginAdmin();
    EXPECT_TRUE(store->isLoggedIn());
    events.clear();
    auto restarted = newStore();
    runTask(restarted->init(QStringLiteral("/dashboard")));
    EXPECT_TRUE(restarted->isLoggedIn());
    EXPECT_EQ(events, (std::vector<BusEvent>{kLoginSuccess, routerGo("/dashboard")}));
}

TEST_F(AuthStoreTest, InitWithoutASessionEndsInOnAuthFail) {
    const framework::InitData data = runTask(store->init(QStringLiteral("/login")));
    EXPECT_TRUE(data.wechat.autologin);
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<BusEvent>{{QStringLiteral("onAuthFail"), QString()}}));
    EXPECT_FALSE(store->isLoggedIn());
    EXPECT_EQ(storedUserId(), -1);
    EXPECT_EQ(storedToken(), QString());
}

// A confirmed auto-login goes where the status sends it; a reply without a status leaves the
// status the store holds (admitted) in charge, never the review page of status 0.
TEST_F(AuthStoreTest, AConfirmedAutoLoginFollowsTheReportedStatusOrTheHeldOneWithout) {
    struct Case {
        const char* name;
        const char* status;  // the "status" member of the reply, or empty for none
        std::vector<BusEvent> expected;
    };
    const Case cases[] = {
        {"no status", "", {kLoginSuccess, routerGo("/dashboard")}},
        {"status 7", R"("status":7,)", {kLoginSuccess, routerGo("/dashboard")}},
        {"status 0", R"("status":0,)", {toast("审核中"), routerGo("/login/review/0")}},
    };
    const qint64 demoId = server->database().demoAccountId();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString token = loginDemo().token;
        runTask(store->logout());
        events.clear();
        const QByteArray body = QStringLiteral(R"({"code":200,"errorMsg":null,"data":)"
                                               R"({"guide":false,%1"userId":%2,"token":"%3"}})")
                                    .arg(QLatin1String(c.status))
                                    .arg(demoId)
                                    .arg(token)
                                    .toUtf8();
        server->injectFault(QStringLiteral("/auth/checkH5Auth"), {.body = body});
        auto restarted = newStore();
        runTask(restarted->init(QStringLiteral("/login")));
        ASSERT_TRUE(waitUntil([&] { return events.size() >= 2; }));
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(restarted->userId(), demoId);
        EXPECT_EQ(storedToken(), token);
    }
}

TEST_F(AuthStoreTest, AFailingAutoLoginCheckEndsOnTheLoginPage) {
    server->injectFault(QStringLiteral("/auth/checkH5Auth"), {.httpStatus = 503});
    runTask(store->init(QStringLiteral("/login")));
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<BusEvent>{routerGo("/login")}));
    EXPECT_FALSE(store->isLoggedIn());
}

TEST_F(AuthStoreTest, AStoreGoneBeforeItsAutoLoginCheckAnswersIsLeftAlone) {
    server->injectFault(QStringLiteral("/auth/checkH5Auth"), {.delayMs = 100});
    runTask(store->init(QStringLiteral("/login")));
    store.reset();
    ASSERT_TRUE(waitUntil(
        [&] { return !server->requestsTo(QStringLiteral("/auth/checkH5Auth")).isEmpty(); }));
    QTest::qWait(300);
    EXPECT_TRUE(events.empty()) << "a check that outlived its store must not act for it";
}

TEST_F(AuthStoreTest, AFailingAppInitRoutesToTheGivenRouteAndFails) {
    server->injectFault(QStringLiteral("/index/init"), {.httpStatus = 503});
    EXPECT_THROW(runTask(store->init(QStringLiteral("/login"))), framework::DriskDioException);
    EXPECT_EQ(events, (std::vector<BusEvent>{routerGo("/login")}));
}

// The preferences over a keyring that answers reads but never a write (a "create keyring"
// prompt nobody answers).
class UnansweredKeyringWritesTest : public AuthStoreTest {
protected:
    void SetUp() override {
        auto silentWrites = std::make_shared<testing_support::KeyringDouble>();
        silentWrites->writes = testing_support::KeyringDouble::Answers::never;
        keyring = silentWrites;
        keyringAnswerLimit = std::chrono::milliseconds(100);
        AuthStoreTest::SetUp();
    }
};

TEST_F(UnansweredKeyringWritesTest, ALoginIsKeptAndItsTokenTravelsWithTheNextRequests) {
    const framework::VerifySmsResp login = loginDemo();
    EXPECT_TRUE(store->isLoggedIn());
    EXPECT_EQ(storedToken(), login.token);
    EXPECT_FALSE(prefStore->credentialsInKeyring());

    EXPECT_EQ(runTask(api->queryStatus(login.userId)), 1);
    EXPECT_EQ(server->requestsTo(QStringLiteral("/auth/queryUserStatus")).last().token,
              login.token);
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/auth/refreshToken")).isEmpty());
    EXPECT_EQ(events, (std::vector<BusEvent>{kLoginSuccess, routerGo("/dashboard")}));

    openPreferences();
    EXPECT_EQ(storedToken(), login.token) << "a restart finds the session in the user-only file";
}

using AuthStoreOverKeyringTest = testing_support::AuthStoreOverKeyringDoubleTest;

// A store destroyed while a new session is being stored (the keyring holds the token's write)
// is not touched when the keyring answers: the storing ends there, and nothing is announced.
TEST_F(AuthStoreOverKeyringTest, AStoreGoneWhileItsSessionIsStoredEndsTheStoring) {
    const testing_support::FreedMemoryScribble scribble;
    const auto& s = server->settings();
    const qint64 demoId = server->database().demoAccountId();
    framework::UserInfo record;
    record.userId = demoId;
    record.type = 200;
    record.status = 1;
    record.merchant = s.demoTenantCode;
    record.phoneNumber = s.demoPhone;
    record.token = server->database().issueToken(demoId);
    struct Case {
        const char* name;
        std::function<QCoro::Task<QString>(framework::AuthStore&)> start;
    };
    const Case cases[] = {
        {"login",
         [&](auto& st) { return failureTextOf(st.loginByPwd(s.demoPhone, s.demoPassword)); }},
        {"account switch", [&](auto& st) { return failureTextOf(st.switchUser(record)); }},
    };
    keyringDouble->writes = testing_support::KeyringDouble::Answers::whenReleased;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store = newStore();
        events.clear();
        const int callsBefore = keyringDouble->callCount;
        QCoro::Task<QString> storing = c.start(*store);
        ASSERT_TRUE(waitUntil([&] { return keyringDouble->callCount > callsBefore; }));

        store.reset();
        keyringDouble->release();
        EXPECT_EQ(runTask(std::move(storing)), QStringLiteral("succeeded"));
        EXPECT_EQ(storedUserId(), std::nullopt) << "the writes after the held one never start";
        EXPECT_TRUE(events.empty());
    }
}

}  // namespace
