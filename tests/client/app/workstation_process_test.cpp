#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "framework/config/config.h"
#include "framework/core/json/json.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/platform/atomic_file.h"
#include "support/dev_server_fixture.h"
#include "support/executable_paths.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

// Sanitizer builds start slowly; these limits only end a test that hangs.
constexpr std::chrono::seconds kStartLimit{90};
constexpr std::chrono::seconds kExitLimit{60};

// The real `workstation` executable, offscreen, against the in-process stand-in, in a home
// folder of its own. It gets no D-Bus session, so its credentials live in the user-only file.
class WorkstationProcessTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        _home = std::make_unique<QTemporaryDir>();
        QDir().mkpath(_home->filePath(QStringLiteral("runtime")));
        QFile::setPermissions(
            _home->filePath(QStringLiteral("runtime")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString dataFolder() const { return _home->filePath(QStringLiteral("data")); }
    QString preferencesFolder() const {
        return QDir(dataFolder()).filePath(QStringLiteral("workstation/preferences"));
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env;
        const QProcessEnvironment outer = QProcessEnvironment::systemEnvironment();
        for (const char* kept :
             {"PATH", "LANG", "LD_LIBRARY_PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            if (outer.contains(kept)) env.insert(kept, outer.value(kept));
        }
        env.insert("HOME", _home->path());
        env.insert("XDG_DATA_HOME", dataFolder());
        env.insert("XDG_CONFIG_HOME", _home->filePath(QStringLiteral("config")));
        env.insert("XDG_CACHE_HOME", _home->filePath(QStringLiteral("cache")));
        env.insert("XDG_RUNTIME_DIR", _home->filePath(QStringLiteral("runtime")));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char* prefix : {"WORKSTATION_INTERNAL", "WORKSTATION_EXTERNAL"}) {
            env.insert(QString(prefix) + "_API_BASE_URL", server->apiBaseUrl());
            env.insert(QString(prefix) + "_WSS_URL", server->gatewayUrl());
            env.insert(QString(prefix) + "_DEFAULT_MERCHANT", server->settings().demoTenantCode);
        }
        env.insert("WORKSTATION_EXTERNAL_UPLOAD_BASE_URL", server->apiBaseUrl());
        return env;
    }

    // The environment choice, and for `signedIn` the session a login of the demo account
    // leaves behind, as the application stores them.
    void seed(bool internal, bool signedIn) {
        using framework::Preferences;
        const bool wasInternal = framework::Config::isInternal;
        framework::Config::isInternal = internal;
        auto store = runTask(framework::PreferenceStore::open(
            preferencesFolder(), {}, QStringLiteral("workstation-process-test")));
        runTask(store->setBool(Preferences::is_internal, internal));
        runTask(store->setBool(Preferences::is_internal_demo, false));
        if (signedIn) {
            // A login follows the edition choice, so the choice is on record too.
            runTask(store->setBool(Preferences::init_selected_language, true));
            const qint64 account = server->database().demoAccountId();
            runTask(store->setInt(Preferences::user_id(), account));
            runTask(store->setBool(Preferences::is_logged_in(), true));
            runTask(store->setBool(Preferences::is_auth(), true));
            framework::Json credentials = framework::Json::object();
            credentials[Preferences::auth_token().toStdString()] =
                server->database().issueToken(account).toStdString();
            framework::writeFileAtomically(
                QDir(preferencesFolder()).filePath(QStringLiteral("credentials.json")),
                framework::json::dumpUtf8(credentials));
        }
        framework::Config::isInternal = wasInternal;
    }

    struct Run {
        bool reached = false;
        bool ended = false;
        QProcess::ExitStatus status = QProcess::CrashExit;
        int code = -1;
        QString output;
    };

    // Starts the application, waits until its output shows every line of `until`, then asks
    // it to end as the session manager does (SIGTERM) and waits for the process to end.
    Run startAndQuit(const QStringList& until) {
        Run run;
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
                         [&] { run.output += QString::fromUtf8(process.readAllStandardOutput()); });
        process.start(testing_support::besideExecutable(WORKSTATION_EXECUTABLE), {});
        run.reached = waitUntil(
            [&] {
                if (process.state() == QProcess::NotRunning) return true;
                for (const QString& line : until) {
                    if (!run.output.contains(line)) return false;
                }
                return true;
            },
            kStartLimit);
        run.reached = run.reached && process.state() != QProcess::NotRunning;
        process.terminate();
        run.ended = waitUntil([&] { return process.state() == QProcess::NotRunning; }, kExitLimit);
        run.output += QString::fromUtf8(process.readAllStandardOutput());
        run.status = process.exitStatus();
        run.code = process.exitCode();
        if (!run.ended) process.kill();
        return run;
    }

private:
    std::unique_ptr<QTemporaryDir> _home;
};

TEST_F(WorkstationProcessTest, EndsCleanlyWithCodeZeroWhenAskedToQuit) {
    struct Case {
        const char* name;
        bool internal;
        bool signedIn;
        QStringList until;
    };
    const QString postLogin = QStringLiteral("ServiceLocator.postLogin() complete");
    const Case cases[] = {
        {"login screen, in-hospital", true, false, {"location: /login"}},
        {"login screen, external", false, false, {"location: /login"}},
        {"after a login, in-hospital", true, true, {"location: /dashboard", postLogin}},
        {"after a login, external", false, true, {"location: /dashboard", postLogin}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seed(c.internal, c.signedIn);
        const Run run = startAndQuit(c.until);
        EXPECT_TRUE(run.reached) << run.output.toStdString();
        ASSERT_TRUE(run.ended) << run.output.toStdString();
        EXPECT_EQ(run.status, QProcess::NormalExit) << run.output.toStdString();
        EXPECT_EQ(run.code, 0) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains("AddressSanitizer")) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains("runtime error:")) << run.output.toStdString();
        TearDown();
        SetUp();
    }
}

TEST_F(WorkstationProcessTest, ASecondInstanceOverTheSameDataSaysTheFirstRunsAndEnds) {
    seed(true, false);
    QProcess first;
    first.setProcessEnvironment(environment());
    first.setProcessChannelMode(QProcess::MergedChannels);
    QString firstOutput;
    QObject::connect(&first, &QProcess::readyReadStandardOutput,
                     [&] { firstOutput += QString::fromUtf8(first.readAllStandardOutput()); });
    first.start(testing_support::besideExecutable(WORKSTATION_EXECUTABLE), {});
    ASSERT_TRUE(waitUntil([&] { return firstOutput.contains("location: /login"); }, kStartLimit))
        << firstOutput.toStdString();

    QProcess second;
    second.setProcessEnvironment(environment());
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(testing_support::besideExecutable(WORKSTATION_EXECUTABLE), {});
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }, kExitLimit));
    const QString output = QString::fromUtf8(second.readAllStandardOutput());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(output.contains(QStringLiteral("工作站已在运行"))) << output.toStdString();
    EXPECT_FALSE(output.contains("location: /login")) << "it never started";
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(waitUntil([&] { return first.state() == QProcess::NotRunning; }, kExitLimit));
    EXPECT_EQ(first.exitCode(), 0);
}

}  // namespace
