#include "client/app/start_application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLockFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStringList>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <functional>
#include <stdexcept>

#include "client/app/app_fixture.h"
#include "client/app/main_window.h"
#include "client/app/registration/registration_modules.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/navigator.h"
#include "framework/platform/process_exit.h"
#include "framework/platform/unsaved_work.h"
#include "framework/stores/language_store.h"
#include "framework/stores/language_type.h"
#include "support/keyring_double.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/test_files.h"
#include "velmora/core/path/unified_path_service.h"

namespace {

using framework::Config;
using framework::Preferences;
using testing_support::runTask;
using testing_support::waitUntil;

class StartApplicationTest : public testing_support::AppTest {
protected:
    // A signed-in session as an earlier run left it, in the chosen environment.
    void seedSession(bool internal) {
        const auto write = [&](framework::PreferenceStore& store) {
            runTask(store.setBool(Preferences::is_internal, internal));
            runTask(store.setBool(Preferences::is_internal_demo, false));
            Config::isInternal = internal;
            Config::isInternalDemo = false;
            runTask(store.setString(Preferences::auth_token(), QStringLiteral("stored-token")));
            runTask(store.setInt(Preferences::user_id(), 7));
            runTask(store.setBool(Preferences::is_logged_in(), true));
        };
        if (!options.keyring) return seedPreferences(write);
        // Into the keyring the test gave the application.
        auto store = runTask(framework::PreferenceStore::open(
            options.preferencesFolder, Preferences::credentialKeys(), options.keyring));
        runTask(store->credentialsLoaded());
        write(*store);
    }
    framework::ConfirmDialog* openDialog() const {
        for (auto* dialog : window->findChildren<framework::ConfirmDialog*>()) {
            if (dialog->isVisible()) return dialog;
        }
        return nullptr;
    }
    // The stand-in goes, and with it the connections of answers it still holds back: the
    // client's requests end now instead of keeping the teardown waiting for them.
    void endHeldAnswers() { server.reset(); }
    std::optional<QString> storedToken() const {
        const auto store = framework::getIt().get<framework::PreferenceStore>();
        runTask(store->credentialsLoaded());
        return store->getString(Preferences::auth_token());
    }
};

TEST_F(StartApplicationTest, TheWindowOpensAt1280x800WithTheRouterAndItsCloseIntercepted) {
    start();
    EXPECT_TRUE(window->isVisible());
    // 1280 × 800, or what of it the screen's free area holds with the frame.
    const QSize fit = client::MainWindow::fittingSize(window->screen()->availableGeometry().size(),
                                                      window->windowHandle()->frameMargins());
    EXPECT_EQ(window->size(), fit);
    EXPECT_EQ(window->minimumSize(), fit);
    EXPECT_TRUE(window->isCloseIntercepted());
    EXPECT_EQ(window->windowTitle(), Config::appName);
    // Windows without a title of their own (dialogs) are named after the application too.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), Config::appName);
    EXPECT_EQ(client::rootNavigatorKey().currentNavigator()->window(), window.get());
    // The environment was applied before the window, with the app's own id.
    EXPECT_EQ(Config::appId, 101);
    EXPECT_EQ(Config::baseUrl, server->apiBaseUrl());
}

TEST_F(StartApplicationTest, ClosingTheWindowAsksAndExitsAsTheEnvironmentWants) {
    struct Case {
        const char* name;
        bool internal;
        bool confirm;
        std::vector<int> exits;
        std::optional<QString> token;
    };
    const Case cases[] = {
        {"cancel", true, false, {}, QStringLiteral("stored-token")},
        {"in-hospital", true, true, {0}, QString()},
        {"external", false, true, {0}, QStringLiteral("stored-token")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A keyring that always answers: what is stored must not hang on the shared daemon.
        options.keyring = std::make_shared<testing_support::KeyringDouble>();
        seedSession(c.internal);
        // The stand-in refuses the seeded token; its answer, which logs out, stays away while
        // the window closes, so only the exit decides what is stored.
        server->injectFault(QStringLiteral("/auth/checkH5Auth"), {.delayMs = 120000, .times = -1});
        start();
        window->close();
        ASSERT_TRUE(waitUntil([&] { return openDialog() != nullptr; }));
        EXPECT_EQ(openDialog()->messageLabel()->text(), QStringLiteral("确定退出吗？"));
        (c.confirm ? openDialog()->confirmButton() : openDialog()->cancelButton())->click();
        if (c.confirm) {
            EXPECT_TRUE(waitUntil([&] { return !exitCodes.empty(); }));
        }
        EXPECT_EQ(exitCodes, c.exits);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(storedToken(), c.token);
        exitCodes.clear();
        endHeldAnswers();
        TearDown();
        SetUp();
    }
}

TEST_F(StartApplicationTest, TheQuitQuestionNamesTheUnsavedWorkAndStartsOnTheButtonThatKeepsIt) {
    start();
    framework::UnsavedWork config(QStringLiteral("智能助手配置"));
    framework::UnsavedWork turns(QStringLiteral("未写入的对话"));
    const struct {
        const char* what;
        std::function<void()> set;
        QString question;
    } cases[] = {
        {"two unsaved works",
         [&] {
             config.mark();
             turns.mark();
         },
         QStringLiteral("智能助手配置、未写入的对话有未保存的修改，退出后将丢失。\n确定退出吗？")},
        {"one", [&] { config.clear(); },
         QStringLiteral("未写入的对话有未保存的修改，退出后将丢失。\n确定退出吗？")},
        {"nothing unsaved", [&] { turns.clear(); }, QStringLiteral("确定退出吗？")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        window->close();
        ASSERT_TRUE(waitUntil([&] { return openDialog() != nullptr; }));
        framework::ConfirmDialog* asked = openDialog();
        EXPECT_EQ(asked->messageLabel()->text(), c.question);
        ASSERT_EQ(asked->focusWidget(), asked->cancelButton());
        QTest::keyClick(asked->focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return openDialog() == nullptr; }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(exitCodes.empty()) << "Enter keeps the application and the work";
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(StartApplicationTest, TheInHospitalExitWaitsInsideTheWindowOnlyUntilTheLogoutIsDone) {
    seedSession(true);
    server->injectFault(QStringLiteral("/auth/checkH5Auth"), {.delayMs = 6000, .times = -1});
    start();
    // What the screen shows at the moment the process would end.
    bool veiled = false;
    QStringList otherWindows;
    auto previous = framework::ProcessExit::setHandler([&](int code) {
        exitCodes.push_back(code);
        auto* veil = window->findChild<QWidget*>(QStringLiteral("exitProgress"));
        veiled = veil && veil->isVisible() && veil->geometry() == window->rect();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget != window.get())
                otherWindows << QString::fromLatin1(widget->metaObject()->className());
    });
    window->close();
    ASSERT_TRUE(waitUntil([&] { return openDialog() != nullptr; }));
    openDialog()->confirmButton()->click();
    // The limit is a minute: ending sooner shows the exit waited for the logout alone.
    EXPECT_TRUE(waitUntil([&] { return !exitCodes.empty(); }));
    framework::ProcessExit::setHandler(std::move(previous));
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_TRUE(veiled) << "the wait covers the main window";
    EXPECT_TRUE(otherWindows.isEmpty()) << otherWindows.join(", ").toStdString();
    EXPECT_EQ(storedToken(), QString());
    endHeldAnswers();
}

TEST_F(StartApplicationTest, AnEditionChangeSetsItsTypeAndIsFollowedByRefreshLanguage) {
    start();
    QStringList refreshed;
    const auto handle = framework::Application::on(
        framework::EventType::refreshLanguage,
        [&](const QVariant& code) { refreshed << code.toString(); }, true);
    auto languages = framework::getIt().get<framework::LanguageStore>();
    runTask(languages->changeLanguage(QStringLiteral("zh"), QStringLiteral("SCA")));
    EXPECT_EQ(Config::languageType, framework::LanguageType::toType(QStringLiteral("SCA")));
    EXPECT_TRUE(refreshed.isEmpty()) << "raised a second later, not at once";
    EXPECT_TRUE(waitUntil([&] { return !refreshed.isEmpty(); }));
    EXPECT_EQ(refreshed, QStringList{"SCA"});
    framework::Application::off(framework::EventType::refreshLanguage, handle);
}

TEST_F(StartApplicationTest, AServiceThatCannotBeBuiltEndsTheStartWithoutAWindow) {
    auto modules = client::registrationModules(options);
    modules.push_back({.subsystem = "wearables",
                       .startup = {{client::StartupPhase::wearables,
                                    [](framework::ServiceLocator&) -> QCoro::Task<> {
                                        throw std::runtime_error("no Bluetooth adapter");
                                        co_return;
                                    }}}});
    testing_support::LogCapture log;
    window = runTask(client::startApplication(options, std::move(modules)));
    EXPECT_EQ(window, nullptr);
    EXPECT_TRUE(log.contains("start-up failed: wearables: no Bluetooth adapter"));
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<client::MainWindow*>(widget), nullptr);
    }
}

TEST_F(StartApplicationTest, AStartRemovesWhatKilledInstallsAndBuildsLeftAndKeepsWhatTheyFinished) {
    QTemporaryDir temp;
    const std::optional<QByteArray> tmpdir =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", temp.path().toUtf8());
    const auto restore = qScopeGuard([tmpdir] {
        if (tmpdir) {
            qputenv("TMPDIR", *tmpdir);
        } else {
            qunsetenv("TMPDIR");
        }
    });
    // The environment the start applies when nothing chose another.
    Config::isInternal = true;
    velmora::UnifiedPathService& paths = velmora::UnifiedPathService::instance();
    const QString root = paths.getAppDataRoot();
    const QString system = paths.getSystemDir();
    const QString tenant = system + "/demo/zh";
    const QString murn = paths.getAccountDir("7") + "/murns/default/plugins";
    const QString library = paths.getKnowledgeBaseDir("7", "lib-1");
    const QString candidates = library + "/zareve-candidates/draft-a";
    struct Planted {
        QString file;
        bool stays;
    };
    const std::vector<Planted> planted = {
        {system + "/plugins/notes/plugin.json", true},
        {system + "/plugins/.plugin-staging-notes-17/plugin.json", false},
        {system + "/plugins/.plugin-backup-notes-16/plugin.json", false},
        {tenant + "/skills/triage/SKILL.md", true},
        {tenant + "/skills/.skill-staging-triage-21/SKILL.md", false},
        // Killed between the swap's two renames: the backup is the only copy, put back.
        {tenant + "/skills/.skill-backup-dosage-20/SKILL.md", false},
        {tenant + "/scenarios/intake/SCENARIO.md", true},
        {tenant + "/scenarios/.scenario-install-30/intake/SCENARIO.md", false},
        {murn + "/diary/plugin.json", true},
        {murn + "/.murn_plugin-staging-diary-40/plugin.json", false},
        {candidates + "/revision-2/candidate.json", true},
        {candidates + "/revision-1.tmp/source-bundle/release.csv", false},
        {candidates + "/revision-2.tmp/source-bundle/release.csv", false},
        {library + "/build/zareve.db", true},
        {library + "/build/zareve.db.tmp", false},
        {temp.filePath("velmora-packages-killed/plugin_extract_1/plugin.json"), false},
        {temp.filePath("velmora-packages-running/plugin_extract_2/plugin.json"), true},
    };
    for (const Planted& leftover : planted) testing_support::writeFile(leftover.file, "x");
    testing_support::writeFile(
        temp.filePath("velmora-packages-killed/.owner.lock"),
        "2147483646\nworkstation\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    QLockFile running(temp.filePath("velmora-packages-running/.owner.lock"));
    ASSERT_TRUE(running.tryLock(0));

    start();
    ASSERT_EQ(paths.getAppDataRoot(), root);
    for (const Planted& leftover : planted)
        EXPECT_EQ(QFileInfo::exists(leftover.file), leftover.stays) << leftover.file.toStdString();
    EXPECT_TRUE(QFileInfo::exists(tenant + "/skills/dosage/SKILL.md"));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("velmora-packages-killed")));
    // The folders go, not only the files in them.
    for (const QString& folder :
         {system + "/plugins", tenant + "/skills", tenant + "/scenarios", murn, candidates})
        EXPECT_EQ(QDir(folder)
                      .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
                      .filter(QRegularExpression("^\\.|\\.tmp$")),
                  QStringList())
            << folder.toStdString();
}

// A keyring that notes each call made while no application window is shown: a keyring
// prompt then takes the keyboard before the user has seen anything.
class WindowWatchingKeyring : public testing_support::KeyringDouble {
public:
    int callsBeforeAWindow = 0;

    std::unique_ptr<framework::KeyringCall> read(const QString& key) override {
        note();
        return KeyringDouble::read(key);
    }
    std::unique_ptr<framework::KeyringCall> write(const QString& key,
                                                  const QString& value) override {
        note();
        return KeyringDouble::write(key, value);
    }
    std::unique_ptr<framework::KeyringCall> remove(const QString& key) override {
        note();
        return KeyringDouble::remove(key);
    }

private:
    void note() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<client::MainWindow*>(widget) && widget->isVisible()) return;
        }
        ++callsBeforeAWindow;
    }
};

TEST_F(StartApplicationTest, TheWindowIsShownBeforeTheKeyringIsAskedAndTheCredentialsFollow) {
    auto keyring = std::make_shared<WindowWatchingKeyring>();
    // The account list: kept by every logout, so only the load decides what it reads.
    keyring->values.insert(Preferences::user_list(), QStringLiteral("{}"));
    options.keyring = keyring;
    start();
    EXPECT_EQ(keyring->callsBeforeAWindow, 0);
    const auto store = framework::getIt().get<framework::PreferenceStore>();
    runTask(store->credentialsLoaded());
    EXPECT_EQ(store->getString(Preferences::user_list()), QStringLiteral("{}"));
    EXPECT_GT(keyring->callCount, 0);
}

}  // namespace
