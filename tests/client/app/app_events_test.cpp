#include "client/app/app_events.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "client/app/app_fixture.h"
#include "client/app/registration/registration_modules.h"
#include "client/app/shell/connection_status_label.h"
#include "client/features/common/global.h"
#include "devserver/gateway_server.h"
#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/core/event/event_type.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/http/auth_api.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/completer.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/toast_overlay.h"
#include "framework/platform/url_launcher.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "hardware/bluetooth/ble_rc_band_service.h"
#include "hardware/bluetooth/ble_rc_ring_service.h"
#include "hardware/device_config.h"
#include "hardware/device_sync_times.h"
#include "hardware/sqlite/dao/health_record_writer.h"
#include "hardware/sqlite/dao/health_upload_daos.h"
#include "support/print_to.h"

namespace {

using client::AppEvents;
using client::CompositionRoot;
using framework::Application;
using testing_support::runTask;
using testing_support::waitUntil;

// The real start-up services and the app's router in a window, with the shell's handlers on a
// clock the test moves by hand, and a module whose teardown counts its runs.
class AppEventsTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Each test starts an hour after the last, so no toast of an earlier one is repeated.
        static int hour = 0;
        framework::Clock::setFixed(QDateTime::currentDateTime().addSecs(3600 * ++hour));
        auto modules = client::registrationModules(options);
        // The personal agents ask the server for the account's agents, which needs a signed-in
        // session; this login has none, and its refusal would expire the token before the test.
        std::erase_if(modules, [](const client::RegistrationModule& m) {
            return m.subsystem == QStringLiteral("personal agents");
        });
        modules.push_back({.subsystem = "probe",
                           .postLogin = {{client::PostLoginPhase::sessionStore,
                                          [this](const QString&) -> QCoro::Task<> {
                                              ++postLogins;
                                              if (holdPostLogin) co_await holdPostLogin->future();
                                          }}},
                           .teardown = {{client::TeardownPhase::sessionStore,
                                         [this](const QString&) -> QCoro::Task<> {
                                             ++teardowns;
                                             if (teardownFails) throw std::runtime_error("busy");
                                             if (holdTeardown) co_await holdTeardown->future();
                                         }}}});
        runTask(CompositionRoot::bootstrap(std::move(modules), client::setUpEnvironment));
        // The tests sign in through the composition root alone, which the loading screen's
        // start-up session check does not see: its refusal, landing whenever the stand-in
        // answers, would end a test's session under it. These tests end sessions themselves.
        framework::getIt().get<framework::AuthStore>()->setInitStarted(true);
        page.resize(1280, 800);
        (new QVBoxLayout(&page))->addWidget(client::router().navigator());
        page.show();
        events = std::make_unique<AppEvents>(
            [this](std::chrono::milliseconds delay, std::function<void()> callback) {
                delays.push_back(delay);
                pending.push_back(std::move(callback));
            });
        events->initEvent();
    }
    void TearDown() override {
        events.reset();
        delete client::router().navigator();
        framework::Clock::setFixed(std::nullopt);
        AppTest::TearDown();
    }

    void elapse() {
        for (auto& callback : std::exchange(pending, {})) callback();
    }
    int toastCount(const QString& text) {
        int n = 0;
        for (auto* toast : framework::ToastOverlay::of(&page)->toasts()) {
            if (toast->text() == text) ++n;
        }
        return n;
    }
    framework::ConfirmDialog* openDialog() {
        for (auto* dialog : page.findChildren<framework::ConfirmDialog*>()) {
            if (dialog->isVisible()) return dialog;
        }
        return nullptr;
    }

    QWidget page;
    std::unique_ptr<AppEvents> events;
    std::vector<std::chrono::milliseconds> delays;
    std::vector<std::function<void()>> pending;
    int teardowns = 0;
    int postLogins = 0;
    // While set, the probe's post-login step waits for it (the account's set-up still running).
    std::optional<framework::Completer<bool>> holdPostLogin;
    bool teardownFails = false;
    // While set, the probe's teardown waits for it (a keyring or server that answers late).
    std::optional<framework::Completer<bool>> holdTeardown;
};

TEST_F(AppEventsTest, ABurstOfExpiredTokensTearsDownOnceUntilTheGuardRunsOut) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing teardown" : "teardown");
        teardownFails = fails;
        teardowns = 0;
        client::Global::go("/home");
        runTask(CompositionRoot::postLogin("5"));
        // The previous round's toast may still show or may have closed by now: close it, so
        // this round counts only its own.
        for (auto* toast : framework::ToastOverlay::of(&page)->toasts())
            toast->closeButton()->click();
        ASSERT_TRUE(
            waitUntil([&] { return toastCount(QStringLiteral("登录已过期，请重新登录")) == 0; }));
        for (int i = 0; i < 3; ++i) Application::emit(framework::EventType::tokenExpired);
        ASSERT_TRUE(waitUntil([&] { return !pending.empty(); }));
        EXPECT_EQ(teardowns, 1);
        EXPECT_EQ(location(), "/login");
        EXPECT_EQ(toastCount(QStringLiteral("登录已过期，请重新登录")), 1);
        EXPECT_EQ(delays.back(), AppEvents::kTokenExpiryGuard);
        EXPECT_TRUE(events->tokenExpiryGuarded());
        Application::emit(framework::EventType::tokenExpired);
        EXPECT_EQ(teardowns, 1);
        elapse();
        EXPECT_FALSE(events->tokenExpiryGuarded());
        // A failed teardown left the login set up; its next run starts again.
        EXPECT_EQ(CompositionRoot::isPostLoginDone(), fails);
        teardownFails = false;
        runTask(CompositionRoot::teardownAccount());
        framework::Clock::setFixed(framework::Clock::now().addSecs(10));
    }
}

TEST_F(AppEventsTest, DestroyingTheWiringRemovesEveryHandlerItRegistered) {
    const QStringList names = {"refreshNetwork", "onAuthFail",    "tokenExpired", "loginSuccess",
                               "onAuthSuccess",  "versionUpdate", "toast",        "routerGo",
                               "routerPush",     "onNodeError",   "networkError", "onSocketError",
                               "onSocketClose",  "onCrowded",     "onOffline",    "reconnected",
                               "checkConnection"};
    const auto isFree = [](const QString& name) {
        const auto handle = Application::on(name, [](const QVariant&) {});
        Application::off(name, handle);
        return handle != 0;
    };
    for (const QString& name : names) EXPECT_FALSE(isFree(name)) << name.toStdString();
    events.reset();
    for (const QString& name : names) EXPECT_TRUE(isFree(name)) << name.toStdString();
}

// The session an expired token ends may end after the wiring is gone, as at the end of the
// process: what resumes then touches nothing of it.
TEST_F(AppEventsTest, AnExpiredSessionThatEndsAfterTheWiringIsGoneTouchesNothingOfIt) {
    runTask(CompositionRoot::postLogin("8"));
    client::Global::go("/home");
    holdTeardown.emplace();
    Application::emit(framework::EventType::tokenExpired);
    ASSERT_EQ(teardowns, 1);
    events.reset();
    holdTeardown->complete(true);
    EXPECT_TRUE(waitUntil([&] { return location() == "/login"; }));
    EXPECT_FALSE(CompositionRoot::isPostLoginDone());
    EXPECT_TRUE(pending.empty()) << "the guard of the gone wiring is never lifted";
}

TEST_F(AppEventsTest, AuthFailureTearsDownThenGoesToLogin) {
    runTask(CompositionRoot::postLogin("8"));
    client::Global::go("/home");
    Application::emit(framework::EventType::onAuthFail);
    EXPECT_TRUE(waitUntil([&] { return location() == "/login"; }));
    EXPECT_EQ(teardowns, 1);
    EXPECT_FALSE(CompositionRoot::isPostLoginDone());
}

// A refused refresh ends the session: by the time the login page shows, the gateway
// connection is closed (no more heartbeats for it) and the refused token is gone.
TEST_F(AppEventsTest, ARefusedRefreshClosesTheGatewayAndDropsTheTokenBeforeTheLoginPage) {
    auto auth = Application::getIt().get<framework::AuthStore>();
    auto prefs = Application::getIt().get<framework::SharedPreferenceHelper>();
    const auto& s = server->settings();
    // The token is revoked only once the gateway has verified it: a verify still in flight
    // would be refused and lead to the login page by its own road.
    int verified = 0;
    const auto verifiedHandle = Application::on(
        framework::EventType::onAuthSuccess, [&](const QVariant&) { ++verified; }, true);
    const framework::VerifySmsResp login = runTask(auth->loginByPwd(s.demoPhone, s.demoPassword));
    ASSERT_TRUE(waitUntil([] { return CompositionRoot::isPostLoginDone(); }));
    ASSERT_TRUE(waitUntil([&] { return verified > 0; }));
    Application::off(framework::EventType::onAuthSuccess, verifiedHandle);

    std::optional<bool> closedAtLogin;
    std::optional<QString> tokenAtLogin;
    QObject::connect(&client::router(), &framework::Router::locationChanged, &page,
                     [&](const QString& location) {
                         if (location != "/login" || closedAtLogin) return;
                         closedAtLogin = framework::NetworkModule::isClosed();
                         tokenAtLogin = runTask(prefs->authToken());
                     });
    server->database().revokeToken(login.token);
    server->injectFault(QStringLiteral("/auth/refreshToken"), {.envelopeCode = 401});
    EXPECT_THROW(runTask(Application::getIt().get<framework::AuthApi>()->queryStatus(login.userId)),
                 framework::DriskDioException);
    ASSERT_TRUE(waitUntil([&] { return closedAtLogin.has_value(); }));
    EXPECT_TRUE(*closedAtLogin);
    EXPECT_EQ(tokenAtLogin.value_or(QString()), QString());
    EXPECT_EQ(auth->userId(), -1);
}

TEST_F(AppEventsTest, NetworkErrorsShowTheirTextUnlessTheyAreAboutTheSession) {
    struct Case {
        QVariant argument;
        QString shown;
    };
    const Case cases[] = {
        {QVariant(), QStringLiteral("服务异常")},
        {QStringLiteral("连接超时"), QStringLiteral("连接超时")},
        {QStringLiteral("请求失败：鉴权失败"), QString()},
        {QStringLiteral("暂未登录"), QString()},
        {QStringLiteral("登录已过期"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.toString().toStdString());
        const qsizetype before = framework::ToastOverlay::of(&page)->toasts().size();
        Application::emit(framework::EventType::networkError, c.argument);
        const auto toasts = framework::ToastOverlay::of(&page)->toasts();
        if (c.shown.isEmpty()) {
            EXPECT_EQ(toasts.size(), before);
        } else {
            ASSERT_EQ(toasts.size(), before + 1);
            EXPECT_EQ(toasts.back()->text(), c.shown);
        }
    }
}

TEST_F(AppEventsTest, AnUpdateIsOfferedOnlyForAWebAddressAndOpenedOnlyAfterConfirming) {
    QList<QUrl> opened;
    auto previous = framework::UrlLauncher::setHandler([&](const QUrl& url) {
        opened << url;
        return true;
    });
    for (const char* refused : {"", "file:///tmp/setup.exe", "ftp://example.org/setup.exe"}) {
        Application::emit(framework::EventType::versionUpdate, QString::fromUtf8(refused));
        EXPECT_EQ(openDialog(), nullptr) << refused;
    }
    const QString url = QStringLiteral("https://example.org/setup.exe");
    Application::emit(framework::EventType::versionUpdate, url);
    auto* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageLabel()->text(), QStringLiteral("发现新版本，是否更新？"));
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("更新"));
    EXPECT_TRUE(opened.isEmpty());
    dialog->confirmButton()->click();
    EXPECT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(url)});

    Application::emit(framework::EventType::versionUpdate, url);
    ASSERT_TRUE(waitUntil([&] { return openDialog() != nullptr; }));
    openDialog()->cancelButton()->click();
    EXPECT_TRUE(waitUntil([&] { return toastCount(QStringLiteral("已取消更新")) == 1; }));
    EXPECT_EQ(opened.size(), 1);
    framework::UrlLauncher::setHandler(std::move(previous));
}

TEST_F(AppEventsTest, TheCrowdedPromptShowsOnceUntilAnsweredAndADismissalCountsAsCancel) {
    ASSERT_TRUE(framework::NetworkModule::isClosed());
    Application::emit(framework::EventType::onCrowded);
    Application::emit(framework::EventType::onCrowded);
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_EQ(page.findChildren<framework::ConfirmDialog*>().size(), 1);
    EXPECT_EQ(openDialog()->messageLabel()->text(), AppEvents::kCrowdedMessage);
    EXPECT_EQ(events->dialogWaitings().size(), 1u);
    openDialog()->cancelButton()->click();
    EXPECT_TRUE(waitUntil([&] { return events->dialogWaitings().empty(); }));

    Application::emit(framework::EventType::onCrowded);
    ASSERT_TRUE(waitUntil([&] { return openDialog() != nullptr; }));
    openDialog()->reject();
    EXPECT_TRUE(waitUntil([&] { return events->dialogWaitings().empty(); }));
    Application::emit(framework::EventType::onCrowded);
    EXPECT_TRUE(waitUntil([&] { return openDialog() != nullptr; }));
    openDialog()->confirmButton()->click();
    EXPECT_TRUE(waitUntil([&] { return events->dialogWaitings().empty(); }));
}

TEST_F(AppEventsTest, TheLastConnectivityResultDecidesWhetherTheNetworkIsEnabled) {
    auto store = Application::getIt().get<framework::AppStore>();
    using K = framework::ConnectivityKind;
    events->onConnectivityChanged({K::wifi, K::none});
    EXPECT_FALSE(store->networkEnabled());
    EXPECT_EQ(framework::Config::connectivityResult, K::none);
    events->onConnectivityChanged({K::none, K::ethernet});
    EXPECT_TRUE(store->networkEnabled());
}

TEST_F(AppEventsTest, LoginSetsUpTheAccountAndLoggingOutTearsItDown) {
    auto auth = Application::getIt().get<framework::AuthStore>();
    const auto& s = server->settings();
    runTask(auth->loginByPwd(s.demoPhone, s.demoPassword));
    ASSERT_TRUE(waitUntil([] { return CompositionRoot::isPostLoginDone(); }));
    EXPECT_EQ(CompositionRoot::currentAccountId(), QString::number(auth->userId()));
    EXPECT_TRUE(runTask(auth->logout()));
    EXPECT_TRUE(waitUntil([] { return !CompositionRoot::isPostLoginDone(); }));
    EXPECT_EQ(teardowns, 1);
}

// A logout clears the session's token without waiting for the teardown, whose steps may wait (a
// keyring or server answering late): the ring's uploads are released before any step waits, so a
// report still sending its pieces sends none without the account's token.
TEST_F(AppEventsTest, ALogoutReleasesTheUploadsBeforeItsTeardownWaits) {
    auto& locator = Application::getIt();
    auto auth = locator.get<framework::AuthStore>();
    const auto& s = server->settings();
    runTask(auth->loginByPwd(s.demoPhone, s.demoPassword));
    ASSERT_TRUE(waitUntil([] { return CompositionRoot::isPostLoginDone(); }));
    const qint64 user = auth->userId();
    constexpr qint64 kRing = 1;  // the stand-in's demo ring
    auto provider = locator.get<hardware::DwdStaticHRProvider>();
    runTask(provider->open(QLatin1String(hardware::HealthDatabase::kFileName)));
    QList<models::DwdDeviceStaticHeartData> records;
    for (int i = 0; i < 1200; ++i) {
        records.append({.deviceId = kRing, .recordTime = i + 1, .onceHeartValue = 70});
    }
    runTask(locator.get<hardware::HealthRecordWriter>()->write<hardware::DwdStaticHRData>(user,
                                                                                          records));
    const QString path = QStringLiteral("/user/reportDeviceStaticHeart/1");
    server->queueDelays(path, {1000});
    auto dao = locator.get<hardware::DwdStaticHRDao>();
    std::optional<bool> result;
    const auto run = [&]() -> QCoro::Task<> {
        auto reporting = dao->report(kRing, user, true);
        result = co_await std::move(reporting);
    };
    auto running = run();
    ASSERT_TRUE(waitUntil([&] { return server->requestsTo(path).size() == 1; }));

    holdTeardown.emplace();
    EXPECT_TRUE(runTask(auth->logout()));
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(server->requestsTo(path).size(), 1) << "no later piece went out";
    EXPECT_EQ(runTask(provider->queryAll(kRing, user, 0)).size(), 700)
        << "the first piece is marked, the rest stays pending for the account";
    holdTeardown->complete(true);
    EXPECT_TRUE(waitUntil([] { return !CompositionRoot::isPostLoginDone(); }));
}

// From the logout's first step to the next sign-in the ring and the band start no report: their
// 300 s ticks would send the account's rows without its token or with the next account's.
TEST_F(AppEventsTest, TheWearablesReportsStayHeldFromALogoutToTheNextSignIn) {
    auto& locator = Application::getIt();
    auto auth = locator.get<framework::AuthStore>();
    const std::shared_ptr<hardware::BleDeviceService> services[] = {
        locator.get<hardware::BleRcRingService>(), locator.get<hardware::BleRcBandService>()};
    const auto held = [&] {
        return std::count_if(std::begin(services), std::end(services),
                             [](const auto& service) { return service->released(); });
    };
    const auto& s = server->settings();
    runTask(auth->loginByPwd(s.demoPhone, s.demoPassword));
    ASSERT_TRUE(waitUntil([] { return CompositionRoot::isPostLoginDone(); }));
    EXPECT_EQ(held(), 0);

    holdTeardown.emplace();
    EXPECT_TRUE(runTask(auth->logout()));
    EXPECT_TRUE(waitUntil([&] { return held() == 2; })) << "held before the teardown waits";
    holdTeardown->complete(true);
    ASSERT_TRUE(waitUntil([] { return !CompositionRoot::isPostLoginDone(); }));
    EXPECT_EQ(held(), 2) << "still held after the teardown";

    runTask(auth->loginByPwd(s.demoPhone, s.demoPassword));
    ASSERT_TRUE(waitUntil([] { return CompositionRoot::isPostLoginDone(); }));
    EXPECT_EQ(held(), 0) << "the next sign-in's reports run";
}

// A sign-in after a logout lets go of the current device of another account, which a card
// would link again and whose rows the ring and band would send under the new session; the same
// account keeps its own.
TEST_F(AppEventsTest, ASignInKeepsTheCurrentDeviceOnlyForTheAccountItBelongsTo) {
    auto auth = Application::getIt().get<framework::AuthStore>();
    const auto& s = server->settings();
    const auto signIn = [&](const QString& phone, const QString& password) {
        if (CompositionRoot::isPostLoginDone()) {
            EXPECT_TRUE(runTask(auth->logout()));
            ASSERT_TRUE(waitUntil([] { return !CompositionRoot::isPostLoginDone(); }));
        }
        runTask(auth->loginByPwd(phone, password));
        ASSERT_TRUE(waitUntil([] { return CompositionRoot::isPostLoginDone(); }));
    };
    signIn(s.demoPhone, s.demoPassword);
    auto& device = hardware::DeviceConfig::currentDevice;
    device = models::DeviceInfo::from("02:00:00:00:00:01", 1);
    device->id = 1;
    device->userId = auth->userId();

    signIn(s.demoPhone, s.demoPassword);
    EXPECT_TRUE(device.has_value()) << "the same account again";
    signIn(s.clinicPhone, s.clinicPassword);
    EXPECT_FALSE(device.has_value()) << "another account";
    device.reset();
}

// The session is refused while its account is still being set up: the teardown waits for the
// running step, and the login's update check is never sent for the account that is gone.
TEST_F(AppEventsTest, AnAccountRefusedDuringItsSetUpSendsNoUpdateCheck) {
    auto auth = Application::getIt().get<framework::AuthStore>();
    const auto& s = server->settings();
    holdPostLogin.emplace();
    runTask(auth->loginByPwd(s.demoPhone, s.demoPassword));
    ASSERT_TRUE(waitUntil([&] { return postLogins == 1; }));
    Application::emit(framework::EventType::tokenExpired);
    holdPostLogin->complete(true);
    ASSERT_TRUE(waitUntil([&] { return teardowns == 1 && location() == "/login"; }));
    EXPECT_FALSE(CompositionRoot::isPostLoginDone());
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/item/checkUpgrade")).isEmpty());
}

// The update check that follows a login: the review flag is set exactly for this version held
// for review, and only a newer version with an address is offered.
TEST_F(AppEventsTest, TheUpdateCheckAfterLoginSetsTheReviewFlagAndOffersOnlyANewerVersion) {
    auto store = Application::getIt().get<framework::AppStore>();
    struct Case {
        const char* name;
        int updateStatus;
        int versionAhead;
        const char* downloadUrl;
        bool inReview;
        bool offered;
    };
    const Case cases[] = {
        {"this version held for review", 1, 0, "", true, false},
        {"this version released", 0, 0, "", false, false},
        {"a newer version", 1, 1, "https://example.org/setup.exe", false, true},
        {"a newer version without an address", 1, 1, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        framework::Config::inReview = !c.inReview;
        const int versionCode = framework::Config::versionCode + c.versionAhead;
        const QByteArray answer =
            QStringLiteral(R"({"code":200,"errorMsg":null,"data":{"code":200,"msg":"m",)"
                           R"("updateStatus":%1,"versionCode":%2,"versionName":"v%2",)"
                           R"("modifyContent":"","uploadTime":"","size":0,"md5":"",)"
                           R"("downloadUrl":"%3"}})")
                .arg(c.updateStatus)
                .arg(versionCode)
                .arg(QLatin1String(c.downloadUrl))
                .toUtf8();
        server->injectFault(QStringLiteral("/item/checkUpgrade"), {.body = answer});
        const QString logLine = QStringLiteral("检查更新: v%1(%1) m").arg(versionCode);
        const qsizetype logged = store->logs().count(logLine);
        Application::emit(framework::EventType::loginSuccess);
        ASSERT_TRUE(waitUntil([&] { return store->logs().count(logLine) > logged; }));
        EXPECT_EQ(framework::Config::inReview, c.inReview);
        EXPECT_EQ(openDialog() != nullptr, c.offered);
        if (openDialog()) openDialog()->reject();
    }
}

// How the shell answers a request to reconnect the gateway ("reconnected" after a send failed,
// "checkConnection" back in the foreground) in each state of the connection.
TEST_F(AppEventsTest, ReconnectRequestsReopenOnlyAGatewayThatIsDownAndNotPushedOut) {
    int connections = 0;
    QObject::connect(&server->gateway(), &devserver::GatewayServer::connected, &page,
                     [&] { ++connections; });
    auto auth = Application::getIt().get<framework::AuthStore>();
    const auto& s = server->settings();
    runTask(auth->loginByPwd(s.demoPhone, s.demoPassword));
    // A reconnect is done once the gateway has verified it: a push sent before that answer
    // would be cleared by it.
    int verified = 0;
    const auto verifiedHandle = Application::on(
        framework::EventType::onAuthSuccess, [&](const QVariant&) { ++verified; }, true);
    ASSERT_TRUE(waitUntil([&] { return connections == 1; }));
    const auto dropped = [this] {
        server->gateway().closeConnections();
        ASSERT_TRUE(waitUntil([] { return framework::NetworkModule::isClosed(); }));
    };
    const auto pushedOut = [this] {
        server->gateway().pushFrame({.node = 1, .cmd = 161});
        ASSERT_TRUE(waitUntil([] { return framework::NetworkModule::isCrowded(); }));
    };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* event;
        bool reconnects;
        bool connectedToast;
    };
    const Case cases[] = {
        {"connected, after a failed send", {}, "reconnected", false, true},
        {"connected, in the foreground again", {}, "checkConnection", false, false},
        {"dropped, after a failed send", dropped, "reconnected", true, false},
        {"dropped, in the foreground again", dropped, "checkConnection", true, false},
        {"pushed out, in the foreground again", pushedOut, "checkConnection", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.arrange) c.arrange();
        const int before = connections;
        const int verifiedBefore = verified;
        const int toastsBefore = toastCount(QStringLiteral("服务已连接"));
        framework::Clock::setFixed(framework::Clock::now().addSecs(10));
        Application::emit(QString::fromLatin1(c.event));
        if (c.reconnects) {
            EXPECT_TRUE(waitUntil([&] {
                return connections == before + 1 && verified > verifiedBefore &&
                       !framework::NetworkModule::isClosed();
            }));
        } else {
            EXPECT_FALSE(
                waitUntil([&] { return connections > before; }, std::chrono::milliseconds(1500)));
        }
        // Earlier toasts may have timed out meanwhile; a new one adds to what is left.
        const int toastsAfter = toastCount(QStringLiteral("服务已连接"));
        if (c.connectedToast) {
            EXPECT_GT(toastsAfter, toastsBefore);
        } else {
            EXPECT_LE(toastsAfter, toastsBefore);
        }
    }
    Application::off(framework::EventType::onAuthSuccess, verifiedHandle);
}

// A gateway that goes down is reopened by itself, after 1, 2, 4 … up to 30 s, while the sidebar
// says so; once it is back the wait starts again at 1 s. A client pushed out is not reopened.
TEST_F(AppEventsTest, ADroppedGatewayIsReopenedWithAGrowingWaitWhileTheSidebarSaysSo) {
    int connections = 0;
    QObject::connect(&server->gateway(), &devserver::GatewayServer::connected, &page,
                     [&] { ++connections; });
    int verified = 0;
    const auto verifiedHandle = Application::on(
        framework::EventType::onAuthSuccess, [&](const QVariant&) { ++verified; }, true);
    auto auth = Application::getIt().get<framework::AuthStore>();
    const auto& s = server->settings();
    runTask(auth->loginByPwd(s.demoPhone, s.demoPassword));
    ASSERT_TRUE(waitUntil([&] { return verified == 1; }));
    client::Global::go("/home");
    ASSERT_TRUE(waitUntil([&] { return page.findChild<client::ConnectionStatusLabel*>(); }));
    auto* status = page.findChild<client::ConnectionStatusLabel*>();
    EXPECT_FALSE(status->isVisible());
    pending.clear();
    delays.clear();

    // The next wait, once the gateway has reported the connection down.
    const auto nextWait = [&] {
        EXPECT_TRUE(waitUntil([&] { return !pending.empty(); }));
        return delays.empty() ? std::chrono::milliseconds(0) : delays.back();
    };
    using std::chrono::milliseconds;
    server->gateway().stopListening();
    ASSERT_TRUE(waitUntil([] { return framework::NetworkModule::isClosed(); }));
    std::vector<milliseconds> waits;
    for (int attempt = 0; attempt < 7; ++attempt) {
        waits.push_back(nextWait());
        EXPECT_TRUE(status->isVisible());
        EXPECT_EQ(status->text(), client::ConnectionStatusLabel::kReconnectingText);
        elapse();
    }
    EXPECT_EQ(waits,
              (std::vector<milliseconds>{milliseconds(1000), milliseconds(2000), milliseconds(4000),
                                         milliseconds(8000), milliseconds(16000),
                                         milliseconds(30000), milliseconds(30000)}));
    EXPECT_EQ(connections, 1);

    // The gateway is back: the attempt waiting finds it.
    EXPECT_EQ(nextWait(), milliseconds(30000));
    ASSERT_TRUE(server->gateway().listenAgain());
    elapse();
    ASSERT_TRUE(waitUntil([&] { return verified == 2; }));
    EXPECT_EQ(connections, 2);
    EXPECT_FALSE(status->isVisible());

    server->gateway().closeConnections();
    EXPECT_EQ(nextWait(), milliseconds(1000));
    EXPECT_TRUE(status->isVisible());
    elapse();
    ASSERT_TRUE(waitUntil([&] { return verified == 3; }));
    EXPECT_FALSE(status->isVisible());

    // Pushed out, then closed: the sidebar says so and nothing reopens it.
    server->gateway().pushFrame({.node = 1, .cmd = 161});
    ASSERT_TRUE(waitUntil([] { return framework::NetworkModule::isCrowded(); }));
    server->gateway().closeConnections();
    ASSERT_TRUE(waitUntil([&] { return server->gateway().connectionCount() == 0; }));
    elapse();
    EXPECT_FALSE(waitUntil([&] { return connections > 3; }, std::chrono::milliseconds(1500)));
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), client::ConnectionStatusLabel::kCrowdedText);
    Application::off(framework::EventType::onAuthSuccess, verifiedHandle);
}

}  // namespace

namespace {

TEST_F(AppEventsTest, AFinishedSyncStoresTheCurrentDevicesSyncTime) {
    hardware::DeviceConfig::currentDevice.reset();
    Application::emit(framework::EventType::bleSyncCompleteEnd);
    EXPECT_FALSE(hardware::DeviceSyncTimes().lastSync(1).has_value()) << "no current device";

    hardware::DeviceConfig::currentDevice = models::DeviceInfo::from("02:00:00:00:00:01", 1);
    hardware::DeviceConfig::currentDevice->id = 1;
    Application::emit(framework::EventType::bleSyncCompleteEnd);
    hardware::DeviceConfig::currentDevice.reset();
    EXPECT_EQ(hardware::DeviceSyncTimes().lastSync(1), framework::Clock::nowMs());
}

}  // namespace
