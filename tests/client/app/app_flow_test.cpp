#include <gtest/gtest.h>

#include <QComboBox>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLabel>
#include <QStringList>

#include "client/app/app_fixture.h"
#include "client/app/registration/registration_modules.h"
#include "client/app/shell/footer_widget.h"
#include "client/app/shell/sidebar.h"
#include "client/app/shell/tab_screen.h"
#include "client/data/stores/export_store.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/global.h"
#include "client/features/dashboard/dashboard.h"
#include "client/features/review/scoring/scoring_screen.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/screen/auth/agreement_consent.h"
#include "framework/screen/auth/app_selection_screen.h"
#include "framework/screen/auth/login_screen.h"
#include "framework/screen/loading/loading_screen.h"
#include "framework/screen/profile/profile_screen.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/common_image_view.h"
#include "hardware/bluetooth/ble_rc_connect_service.h"
#include "models/stores/hospital_store.h"
#include "models/stores/user_store.h"
#include "support/keyring_double.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/services/harness_store.h"
#include "velmora/services/harness_sync_service.h"

namespace {

using framework::Application;
using testing_support::runTask;
using testing_support::waitUntil;

// The whole application against the stand-in, with a module that counts account teardowns.
class AppFlowTest : public testing_support::AppTest {
protected:
    // `offline`: the platform reports no network from the start; `extra` modules run too.
    void startCounting(bool offline = false, std::vector<client::RegistrationModule> extra = {}) {
        seedPreferences([](framework::PreferenceStore& store) {
            framework::SharedPreferenceHelper prefs(
                std::shared_ptr<framework::PreferenceStore>(&store, [](auto*) {}));
            runTask(prefs.setInitSelectedLanguage());
        });
        auto modules = client::registrationModules(options);
        modules.push_back({.subsystem = "probe",
                           .teardown = {{client::TeardownPhase::sessionStore,
                                         [this](const QString&) -> QCoro::Task<> {
                                             ++teardowns;
                                             co_return;
                                         }}}});
        if (offline) {
            modules.push_back(
                {.subsystem = "offline",
                 .startup = {{client::StartupPhase::appStores,
                              [](framework::ServiceLocator& locator) -> QCoro::Task<> {
                                  locator.get<framework::AppStore>()->setNetWorkEnabled(false);
                                  co_return;
                              }}}});
        }
        for (auto& module : extra) modules.push_back(std::move(module));
        window = runTask(client::startApplication(options, std::move(modules)));
        ASSERT_NE(window, nullptr);
        _handle = Application::on(
            framework::EventType::onAuthSuccess, [this](const QVariant&) { ++verified; }, true);
    }
    void TearDown() override {
        Application::off(framework::EventType::onAuthSuccess, _handle);
        AppTest::TearDown();
    }

    std::shared_ptr<framework::AuthStore> auth() const {
        return Application::getIt().get<framework::AuthStore>();
    }
    // Signs the demo account in as the login screen does.
    // A user signs in from the login page, once the start has decided where to go.
    void login() {
        ASSERT_TRUE(waitUntil([&] { return location() == "/login"; }));
        const auto& s = server->settings();
        runTask(auth()->loginByPwd(s.demoPhone, s.demoPassword));
    }

    // Ends the process's application and starts it again over the same stored state.
    void restart(bool offline = false) {
        Application::off(framework::EventType::onAuthSuccess, _handle);
        endApplication();
        startCounting(offline);
    }

    int teardowns = 0;
    int verified = 0;

private:
    framework::EventBus::Handle _handle = 0;
};

// The clinic account, whose permitted pages start with the scoring screen.
class ClinicAppFlowTest : public AppFlowTest {
protected:
    devserver::DevServerOptions serverOptions() const override {
        devserver::DevServerOptions options;
        options.settings.clinicPages = QStringLiteral("scoring,records,patients,subject,data");
        return options;
    }
};

// The review screens have no tile: an account reaches the first of its pages as its home page,
// which the edition chooser opens once the sidebar holds the account's permissions.
TEST_F(ClinicAppFlowTest, TheEditionChooserOpensTheFirstPermittedPage) {
    startCounting();
    ASSERT_TRUE(waitUntil([&] { return location() == "/login"; }));
    const auto& s = server->settings();
    runTask(auth()->loginByPwd(s.clinicPhone, s.clinicPassword));
    ASSERT_TRUE(waitUntil([&] { return location() == "/dashboard"; }))
        << "before the permissions arrive the home page is the configured one";
    ASSERT_TRUE(waitUntil([&] { return auth()->homePage() == "/scoring"; }));

    client::Global::go(QStringLiteral("/profile"));
    auto* profile = window->findChild<framework::ProfileScreen*>();
    ASSERT_NE(profile, nullptr);
    framework::IconTextButton* switchApp = nullptr;
    for (auto* b : profile->findChildren<framework::IconTextButton*>()) {
        if (b->textLabel()->text() == QStringLiteral("切换应用")) switchApp = b;
    }
    ASSERT_NE(switchApp, nullptr);
    switchApp->click();
    ASSERT_TRUE(waitUntil([&] { return location() == "/appSelection"; }));
    auto* chooser = window->findChild<framework::AppSelectionScreen*>();
    ASSERT_NE(chooser, nullptr);
    chooser->choose(0);
    EXPECT_TRUE(waitUntil([&] { return location() == "/scoring"; })) << location().toStdString();
    EXPECT_TRUE(waitUntil([&] { return window->findChild<client::ScoringScreen*>() != nullptr; }));
}

TEST_F(AppFlowTest, AStartWithoutAStoredSessionEndsOnLoginAndAStoredOneIsRestored) {
    startCounting();
    EXPECT_TRUE(waitUntil([&] { return location() == "/login"; }));
    EXPECT_FALSE(client::CompositionRoot::isPostLoginDone());
    login();
    ASSERT_TRUE(waitUntil([&] { return location() == "/dashboard"; }));
    const qint64 account = auth()->userId();

    restart();
    EXPECT_TRUE(waitUntil([&] { return location() == "/dashboard"; }));
    EXPECT_EQ(auth()->userId(), account);
    EXPECT_TRUE(waitUntil([&] { return client::CompositionRoot::isPostLoginDone(); }));
    EXPECT_TRUE(waitUntil([&] { return verified == 1; }));
}

// Without a network the stored session enters the home route without asking the server, and
// the shell's pages accept it.
TEST_F(AppFlowTest, AnOfflineStartWithAStoredSessionEntersHome) {
    startCounting();
    login();
    ASSERT_TRUE(waitUntil([&] { return location() == "/dashboard"; }));
    const qint64 account = auth()->userId();
    const auto initsBefore = server->requestsTo(QStringLiteral("/index/init")).size();

    restart(true);
    EXPECT_TRUE(waitUntil([&] { return location() == "/dashboard"; })) << location().toStdString();
    EXPECT_EQ(auth()->userId(), account);
    EXPECT_NE(window->findChild<client::TabScreen*>(), nullptr);
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/auth/refreshToken")).isEmpty());
    EXPECT_EQ(server->requestsTo(QStringLiteral("/index/init")).size(), initsBefore);
}

// A keyring that never answers (a prompt nobody answers) holds up nothing but the loading
// screen, and only for the secure store's answer limit; the login after it is kept.
TEST_F(AppFlowTest, AKeyringThatNeverAnswersOnlyKeepsTheLoadingScreenUpForItsLimit) {
    auto keyring = std::make_shared<testing_support::KeyringDouble>();
    keyring->reads = keyring->writes = testing_support::KeyringDouble::Answers::never;
    options.keyring = keyring;
    startCounting();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(location(), "/");
    EXPECT_NE(window->findChild<framework::LoadingScreen*>(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return location() == "/login"; }));

    login();
    EXPECT_TRUE(waitUntil([&] { return location() == "/dashboard"; }));
    const auto prefs = Application::getIt().get<framework::SharedPreferenceHelper>();
    EXPECT_FALSE(runTask(prefs->authToken()).value_or(QString()).isEmpty());
    EXPECT_EQ(keyring->callCount, 1) << "after the unanswered probe nothing waits for it";
}

TEST_F(AppFlowTest, ALoginConnectsTheGatewayAndOpensTheDashboardInsideTheSidebarShell) {
    startCounting();
    login();
    EXPECT_TRUE(waitUntil([&] { return client::CompositionRoot::isPostLoginDone(); }));
    EXPECT_EQ(client::CompositionRoot::currentAccountId(), QString::number(auth()->userId()));
    EXPECT_TRUE(waitUntil([&] { return verified == 1; })) << "the gateway verified the session";
    EXPECT_EQ(location(), "/dashboard");

    // The package sync of the current edition, and of the other editions in one request.
    ASSERT_TRUE(framework::getIt().isRegistered<velmora::HarnessSyncService>());
    const auto current = [&] {
        return server->requestsTo(QStringLiteral("/workbench/queryHarnessRuntimeManifest"));
    };
    ASSERT_TRUE(waitUntil([&] { return !current().isEmpty(); }));
    EXPECT_EQ(current().first().body["languageType"],
              framework::getIt().get<framework::LanguageStore>()->languageType());
    const auto others = [&] {
        return server->requestsTo(QStringLiteral("/workbench/queryHarnessManifestByLanguages"));
    };
    ASSERT_TRUE(waitUntil([&] { return !others().isEmpty(); }));
    EXPECT_FALSE(others().first().body["languageTypes"].empty());

    auto* shell = window->findChild<client::TabScreen*>();
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !shell->sidebar()->tiles().isEmpty(); }));
    QStringList keys;
    for (const auto& tile : shell->sidebar()->tiles()) keys << tile.key;
    EXPECT_EQ(keys.front(), "dashboard");
    EXPECT_EQ(shell->sidebar()->tiles(), auth()->sidebarTiles());

    // The account's avatar is a picture the stand-in serves.
    auto* footer = shell->sidebar()->findChild<client::FooterWidget*>();
    ASSERT_NE(footer, nullptr);
    auto* avatar = footer->findChild<framework::CommonImageView*>();
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->imageUrl().startsWith(server->siteUrl()));
    ASSERT_TRUE(waitUntil([&] { return !avatar->isLoading(); }));
    EXPECT_TRUE(avatar->hasPicture());
    EXPECT_FALSE(avatar->showsFallback());

    auto* dashboard = window->findChild<client::Dashboard*>();
    ASSERT_NE(dashboard, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dashboard->statistic().has_value(); }));
    EXPECT_EQ(dashboard->statistic()->projectCount, 3);
    EXPECT_TRUE(waitUntil([&] { return dashboard->quizPage().has_value(); }));
}

TEST_F(AppFlowTest, ADashboardRowMakesItsSubjectTheResearchStoresSubject) {
    startCounting();
    login();
    ASSERT_TRUE(waitUntil([&] { return location() == "/dashboard"; }));
    auto* dashboard = window->findChild<client::Dashboard*>();
    ASSERT_NE(dashboard, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dashboard->quizPage().has_value(); }));
    dashboard->openSubject(5);
    ASSERT_TRUE(waitUntil([&] { return location() == "/subject/detail"; }));
    const auto research = Application::getIt().get<client::ResearchStore>();
    ASSERT_TRUE(research->userSubject().has_value());
    EXPECT_EQ(research->userSubject()->id, 5);
}

TEST_F(AppFlowTest, AVerifiedGatewayAndAnEditionChangeReloadProjectsAndGroups) {
    startCounting();
    login();
    ASSERT_TRUE(waitUntil([&] { return verified == 1; }));
    const auto projects = Application::getIt().get<client::ProjectStore>();
    ASSERT_TRUE(waitUntil([&] {
        return !projects->researchProjects().isEmpty() && !projects->researchGroups().isEmpty();
    }));
    const auto groupLoads = [&] {
        return server->requestsTo("/workbench/queryResearchTaskGroup").size();
    };
    const qsizetype before = groupLoads();

    auto languages = Application::getIt().get<framework::LanguageStore>();
    runTask(languages->changeLanguage(QStringLiteral("zh"), QStringLiteral("SCA")));
    EXPECT_TRUE(waitUntil([&] { return groupLoads() == before + 1; }));
    EXPECT_FALSE(server
                     ->requestsTo("/workbench/queryResearchProjectList/" +
                                  QString::number(framework::Config::languageType))
                     .isEmpty())
        << "the list is asked for the new edition";
}

// Coming back to the foreground with the gateway connection lost reopens it, verified again.
TEST_F(AppFlowTest, ReturningToTheForegroundReconnectsALostGateway) {
    startCounting();
    login();
    ASSERT_TRUE(waitUntil([&] { return verified == 1; }));
    server->gateway().closeConnections();
    ASSERT_TRUE(waitUntil([] { return framework::NetworkModule::isClosed(); }));
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(waitUntil([&] { return verified == 2; }));
    EXPECT_FALSE(framework::NetworkModule::isClosed());
}

TEST_F(AppFlowTest, TheProfilePageOpensInsideTheShell) {
    startCounting();
    login();
    ASSERT_TRUE(waitUntil([&] { return location() == "/dashboard"; }));
    client::Global::go(QStringLiteral("/profile"));
    EXPECT_EQ(location(), "/profile");
    EXPECT_NE(window->findChild<framework::ProfileScreen*>(), nullptr);
    EXPECT_NE(window->findChild<client::TabScreen*>(), nullptr);
}

TEST_F(AppFlowTest, ExpiredTokensTearTheAccountDownOnceAndEndOnLogin) {
    startCounting();
    login();
    ASSERT_TRUE(waitUntil([&] { return client::CompositionRoot::isPostLoginDone(); }));
    for (int i = 0; i < 3; ++i) Application::emit(framework::EventType::tokenExpired);
    EXPECT_TRUE(waitUntil([&] { return location() == "/login"; }));
    EXPECT_EQ(teardowns, 1);
    EXPECT_FALSE(client::CompositionRoot::isPostLoginDone());
    // A new login inside the guard's five seconds is set up and torn down again as usual.
    login();
    ASSERT_TRUE(waitUntil([&] { return client::CompositionRoot::isPostLoginDone(); }));
    runTask(auth()->logout());
    EXPECT_TRUE(waitUntil([&] { return teardowns == 2; }));
}

// A shared workstation: the next account finds nothing of the one that logged out.
TEST_F(AppFlowTest, ALogoutLeavesNoStoreHoldingTheAccountsData) {
    startCounting();
    login();
    ASSERT_TRUE(waitUntil([&] { return client::CompositionRoot::isPostLoginDone(); }));
    auto& locator = Application::getIt();
    models::UserSubject subject;
    subject.id = 5;
    subject.userId = 15;
    subject.name = QStringLiteral("张晓明");
    const auto exportStore = locator.get<client::ExportStore>();
    exportStore->setSubjects({subject});
    exportStore->setQuizIds({801});
    const auto research = locator.get<client::ResearchStore>();
    research->setUserSubject(subject);
    framework::UserProject project;
    project.id = 3;
    locator.get<models::UserStore>()->setUserProject(project);
    models::OraPatientProfile profile;
    profile.patientName = QStringLiteral("张晓明");
    locator.get<models::HospitalStore>()->setOraPatientProfile(profile);
    const auto ring = locator.get<hardware::BleRcConnectService>();
    ring->connDevice(QStringLiteral("AA:BB:CC:DD:EE:FF"));

    runTask(auth()->logout());
    ASSERT_TRUE(waitUntil([&] { return teardowns == 1; }));
    EXPECT_TRUE(exportStore->selectedSubjectsMap().isEmpty()) << "the subject's record and name";
    EXPECT_TRUE(exportStore->selectedSubjectIds().isEmpty());
    EXPECT_TRUE(exportStore->selectedQuizIds().isEmpty());
    EXPECT_FALSE(research->userSubject());
    EXPECT_FALSE(locator.get<models::UserStore>()->userProject());
    EXPECT_FALSE(locator.get<models::HospitalStore>()->oraPatientProfile());
    EXPECT_TRUE(ring->macAddress().isEmpty());
    EXPECT_EQ(ring->device(), nullptr);
}

// Everything below a folder, by path, with its size and time of last change.
QMap<QString, QPair<qint64, QDateTime>> filesBelow(const QString& root) {
    QMap<QString, QPair<qint64, QDateTime>> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files.insert(info.filePath(), {info.size(), info.lastModified()});
    }
    return files;
}

// The login screen switches between the environments without a restart. A package sync of the
// account that logged out may still be running, as the logout does not wait for it: its late
// manifest installs nothing, and the account that signs in next in the other environment sees
// nothing of the first one's folders.
TEST_F(AppFlowTest, AnAccountSignedInAfterAnEnvironmentSwitchSeesOnlyTheNewEnvironmentsFolders) {
    startCounting();
    ASSERT_TRUE(framework::Config::isInternal);
    // The first account's package sync ends after its logout.
    server->queueDelays(QStringLiteral("/workbench/queryHarnessRuntimeManifest"), {1500});
    login();
    ASSERT_TRUE(waitUntil([&] { return client::CompositionRoot::isPostLoginDone(); }));
    auto& locator = Application::getIt();
    const auto harness = locator.get<velmora::HarnessStore>();
    const auto registry = locator.get<velmora::ResourceRegistry>();
    ASSERT_TRUE(harness->isSyncing());
    testing_support::LogCapture log;
    // As the profile's 退出登录 does: the logout, then the login screen.
    runTask(auth()->logout());
    Application::emit(framework::EventType::routerGo, QStringLiteral("/login"));
    ASSERT_TRUE(waitUntil([&] { return teardowns == 1 && location() == "/login"; }));
    ASSERT_TRUE(waitUntil([&] { return !harness->isSyncing(); }));
    const QString data = qEnvironmentVariable("HOME") + QStringLiteral("/.local/share/velmora/");
    const QString internal = data + QStringLiteral("internal/");
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Harness sync failed: Harness sync not installed: its account has signed out")));
    EXPECT_FALSE(QFileInfo::exists(internal + "system/demo/res/scenarios/scholar-bench"))
        << "the late sync installed nothing";
    EXPECT_EQ(registry->summary().namespaceCount, 0) << "the next account starts from nothing";

    auto* screen = window->findChild<framework::LoginScreen*>();
    ASSERT_NE(screen, nullptr);
    screen->environmentPicker()->setCurrentIndex(1);
    Q_EMIT screen->environmentPicker()->activated(1);
    ASSERT_FALSE(framework::Config::isInternal);
    const auto before = filesBelow(internal);
    const qsizetype switched = log.lines().size();
    login();
    ASSERT_TRUE(waitUntil([&] { return client::CompositionRoot::isPostLoginDone(); }));
    ASSERT_TRUE(waitUntil([&] { return !locator.get<velmora::HarnessStore>()->isSyncing(); }));

    EXPECT_EQ(filesBelow(internal), before) << "nothing written to the internal folders";
    QStringList internalLines;
    for (const QString& line : log.lines().mid(switched)) {
        if (line.contains(internal)) internalLines << line;
    }
    EXPECT_EQ(internalLines, QStringList()) << "nothing read from the internal folders";
    for (const auto& [key, bucket] : registry->fullInventory()) {
        for (const auto& scenario : bucket.scenarios) {
            EXPECT_TRUE(scenario.location.startsWith(data + QStringLiteral("external/")))
                << key.toStdString() << " " << scenario.location.toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(data + "external/accounts/1/1_v3.db").isFile());
    // Sent without the first account's token, the refusal would end the second one's session.
    EXPECT_EQ(log.lines().mid(0, switched).filter("saveHarnessRuntimeSyncReport"), QStringList())
        << "the late sync reports nothing";
}

}  // namespace
