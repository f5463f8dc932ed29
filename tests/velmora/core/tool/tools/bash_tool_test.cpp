#include "velmora/core/tool/tools/bash_tool.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>

#include "framework/platform/cancel_token.h"
#include "framework/platform/deployment_settings.h"
#include "framework/platform/process_hardening.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "support/vfs_tool_context.h"
#include "velmora/core/permission/permission_gate.h"
#include "velmora/core/tool/tools/folder_confinement.h"
#include "velmora/core/vfs/vfs_context.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::BashTool;
using velmora::CapturedOutput;
using velmora::ToolContext;
using velmora::ToolExecutionResult;

// Alive and not a zombie.
bool isRunning(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && close + 2 < line.size() && line.at(close + 2) != 'Z';
}

class BashToolTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        QDir().mkpath(root());
        gate->setAsker(
            [this](velmora::PermissionRequest request) -> QCoro::Task<velmora::PermissionAnswer> {
                asked << request.category + " " + request.targets.join(",");
                co_return allow ? velmora::PermissionAnswer::allowOnce
                                : velmora::PermissionAnswer::deny;
            });
    }
    QString root() const { return path("wd"); }
    ToolExecutionResult run(Json params, ToolContext context = {},
                            std::optional<QString> directory = std::nullopt,
                            bool withDirectory = true) {
        BashTool tool(withDirectory ? directory.value_or(root()) : std::optional<QString>(), gate);
        return runTask(tool.execute(std::move(params), std::move(context)),
                       std::chrono::seconds(60));
    }
    ToolExecutionResult bash(const QString& command) { return run(Json{{"command", command}}); }
    qint64 pidIn(const QString& file) const {
        return testing_support::contentOf(root() + "/" + file).trimmed().toLongLong();
    }

    // Without a store every command is put to the asker.
    std::shared_ptr<velmora::PermissionGate> gate = std::make_shared<velmora::PermissionGate>();
    QStringList asked;
    bool allow = true;
};

TEST(BashToolParametersTest, NeedsACommandText) {
    const BashTool tool(std::nullopt, nullptr);
    EXPECT_TRUE(tool.validateParameters(Json{{"command", "ls"}}));
    EXPECT_TRUE(tool.validateParameters(Json{{"command", "  "}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"command", ""}}));
    EXPECT_FALSE(tool.validateParameters(Json::object()));
    EXPECT_THROW(tool.validateParameters(Json{{"command", 1}}), framework::JsonTypeError);
}

TEST(BashToolEnvelopeTest, KeepsWholeLinesUpToTheLimit) {
    const struct {
        CapturedOutput output;
        qsizetype limit;
        const char* expected;
    } cases[] = {
        {{"", 0}, 10, "<bash complete=\"true\">(no output)</bash>\n"},
        {{"abc", 3}, 3, "<bash complete=\"true\" bytes=\"3\">\nabc\n</bash>\n"},
        {{"ab\nc", 5}, 4, "<bash complete=\"false\" bytes=\"5\" truncated=\"1\">\nab\n</bash>\n"},
        {{"abcd", 5}, 4, "<bash complete=\"false\" bytes=\"5\" truncated=\"1\">\nabcd\n</bash>\n"},
        {{"", 7}, 0, "<bash complete=\"false\" bytes=\"7\" truncated=\"7\">\n\n</bash>\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BashTool::_truncateOutput(c.output, c.limit), QString::fromUtf8(c.expected));
    }
    EXPECT_THROW(BashTool::_truncateOutput({"x", 1}, -1), std::out_of_range);
}

TEST_F(BashToolTest, AFailedCommandShowsBothStreamsAndItsExitCode) {
    const ToolExecutionResult done = bash("printf 'hello\\n'");
    EXPECT_FALSE(done.isError());
    EXPECT_EQ(done.title(), "Command completed");
    EXPECT_EQ(done.output(), "<bash complete=\"true\" bytes=\"6\">\nhello\n\n</bash>\n");
    EXPECT_EQ(done.metadata().extra["exitCode"], 0);
    EXPECT_EQ(done.metadata().extra["workdir"], root().toStdString());
    EXPECT_EQ(asked, QStringList{"bash printf 'hello\\n'"});

    const ToolExecutionResult failed = bash("echo out; echo err >&2; exit 3");
    EXPECT_TRUE(failed.isError());
    EXPECT_EQ(failed.title(), "Command failed");
    EXPECT_EQ(failed.output(),
              "<bash complete=\"true\" bytes=\"4\">\nerr\n\n</bash>\n"
              "<bash complete=\"true\" bytes=\"4\">\nout\n\n</bash>\nExit code: 3");
    EXPECT_EQ(failed.metadata().extra["exitCode"], 3);
    EXPECT_EQ(failed.metadata().extra["command"], "echo out; echo err >&2; exit 3");

    EXPECT_EQ(bash("exit 1").output(), "<bash complete=\"true\">(no output)</bash>\nExit code: 1");
    EXPECT_EQ(bash("true").output(), "<bash complete=\"true\">(no output)</bash>\n");
}

TEST_F(BashToolTest, InvalidUtf8IsShownWithReplacementCharacters) {
    const ToolExecutionResult result = bash("printf 'a\\377b\\xe4\\xb8\\xad'");
    EXPECT_FALSE(result.isError());
    EXPECT_TRUE(
        result.output().contains(QString::fromUtf8("a\xef\xbf\xbd"
                                                   "b\xe4\xb8\xad")))
        << result.output().toStdString();
}

TEST_F(BashToolTest, LargeOutputIsCountedWholeButKeptToTheLimit) {
    const ToolExecutionResult result =
        bash("head -c 50000000 /dev/zero | tr '\\0' 'a'; echo; echo tail >&2");
    EXPECT_FALSE(result.isError());
    EXPECT_TRUE(result.output().startsWith(
        "<bash complete=\"false\" bytes=\"50000001\" truncated=\"49900001\">\n"));
    EXPECT_LT(result.output().size(), 100100);

    const ToolExecutionResult small =
        run(Json{{"command", "echo 12345678; echo e >&2; exit 2"}, {"maxOutput", 5}});
    EXPECT_EQ(small.output(),
              "<bash complete=\"false\" bytes=\"2\" truncated=\"2\">\n\n</bash>\n"
              "<bash complete=\"false\" bytes=\"9\" truncated=\"4\">\n12345\n</bash>\n"
              "Exit code: 2");
    const ToolExecutionResult negative = run(Json{{"command", "echo x"}, {"maxOutput", -1}});
    EXPECT_EQ(negative.title(), "Execution failed");
    EXPECT_TRUE(negative.output().startsWith("Command execution failed: Invalid value"));
    EXPECT_THROW(run(Json{{"command", "echo x"}, {"timeout", 1.5}}), framework::JsonTypeError);
}

TEST_F(BashToolTest, ATimedOutCommandTakesItsWholeProcessGroupWithIt) {
    const ToolExecutionResult result =
        run(Json{{"command",
                  "sleep 60 & echo $! > child.pid; (trap '' TERM; exec sleep 60) & "
                  "echo $! > stubborn.pid; echo $$ > bash.pid; wait"},
                 {"timeout", 500}});
    EXPECT_TRUE(result.isError());
    EXPECT_EQ(result.title(), "Command timed out");
    EXPECT_EQ(result.output(), "Command timed out after 500ms");
    for (const char* file : {"child.pid", "stubborn.pid", "bash.pid"}) {
        const qint64 pid = pidIn(file);
        ASSERT_GT(pid, 0) << file;
        EXPECT_TRUE(testing_support::waitUntil([pid] { return !isRunning(pid); })) << file;
    }
}

TEST_F(BashToolTest, ACancelledCommandIsStoppedAndSaysSo) {
    ToolContext context;
    framework::CancelToken cancel;
    context.cancel = cancel;
    QTimer::singleShot(300, [cancel] { cancel.cancel(); });
    const ToolExecutionResult result =
        run(Json{{"command", "sleep 60 & echo $! > child.pid; wait"}}, context);
    EXPECT_EQ(result.title(), "Command cancelled");
    EXPECT_EQ(result.output(), "Command cancelled: the run was stopped.");
    const qint64 pid = pidIn("child.pid");
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(testing_support::waitUntil([pid] { return !isRunning(pid); }));
}

TEST_F(BashToolTest, TheEnvironmentHoldsNoSecretOfTheApplication) {
    qputenv("BOCHA_API_KEY", "bocha-secret-from-the-environment");
    qputenv("WORKSTATION_DEFAULT_API_KEY_BOCHA", "bocha-secret-from-the-deployment");
    qputenv("LC_API_TOKEN", "lc-secret-under-a-locale-name");
    qputenv("LC_TIME", "C");
    const ToolExecutionResult result = bash("env; read -t 1 line && echo \"stdin: $line\"");
    qunsetenv("BOCHA_API_KEY");
    qunsetenv("WORKSTATION_DEFAULT_API_KEY_BOCHA");
    qunsetenv("LC_API_TOKEN");
    qunsetenv("LC_TIME");
    EXPECT_FALSE(result.output().contains("bocha-secret")) << result.output().toStdString();
    EXPECT_FALSE(result.output().contains("lc-secret")) << result.output().toStdString();
    EXPECT_FALSE(result.output().contains("WORKSTATION_"));
    EXPECT_TRUE(result.output().contains("PATH="));
    EXPECT_TRUE(result.output().contains("LC_TIME=C"));
    EXPECT_FALSE(result.output().contains("stdin:"));
}

TEST_F(BashToolTest, ACommandHasItsWorkspaceAsHomeAndNeverReachesTheApplicationsFolders) {
    EXPECT_EQ(bash("printf %s \"$HOME\"").output(), "<bash complete=\"true\" bytes=\"" +
                                                        QString::number(root().size()) + "\">\n" +
                                                        root() + "\n</bash>\n");
    if (velmora::FolderConfinement::landlockVersion() < 1)
        GTEST_SKIP() << "this kernel offers no Landlock: commands can still read the folders";

    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString kept[] = {
        data + "/preferences/credentials.json",
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/deployment.ini",
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/account.db"};
    for (const QString& file : kept) testing_support::writeFile(file, "kept-secret");
    testing_support::writeFile(path("beside.txt"), "beside-text");
    for (const QString& file : kept) {
        SCOPED_TRACE(file.toStdString());
        const QString folder = QFileInfo(file).path();
        for (const QString& command : {"cat '" + file + "'", "ls '" + folder + "'",
                                       "echo x > '" + file + "'", "touch '" + folder + "/new'"}) {
            const ToolExecutionResult result = bash(command);
            EXPECT_TRUE(result.isError()) << command.toStdString();
            EXPECT_FALSE(result.output().contains("kept-secret")) << result.output().toStdString();
        }
        EXPECT_EQ(testing_support::contentOf(file), "kept-secret");
        EXPECT_FALSE(QFileInfo::exists(folder + "/new"));
    }
    EXPECT_TRUE(bash("cat '" + path("beside.txt") + "'").output().contains("beside-text"));
    EXPECT_TRUE(bash("echo made > made.txt && cat made.txt").output().contains("made"));
    EXPECT_FALSE(bash("ls /usr/bin > /dev/null").isError());

    // A workspace inside the data folder is reachable; what lies beside it is not.
    const QString inside = data + "/accounts/1/workspace";
    testing_support::writeFile(inside + "/notes.md", "workspace-text");
    testing_support::writeFile(data + "/accounts/1/memory.md", "kept-secret");
    const ToolExecutionResult notes = run(Json{{"command", "cat notes.md"}}, {}, inside);
    EXPECT_TRUE(notes.output().contains("workspace-text")) << notes.output().toStdString();
    const ToolExecutionResult beside = run(Json{{"command", "cat ../memory.md"}}, {}, inside);
    EXPECT_TRUE(beside.isError());
    EXPECT_FALSE(beside.output().contains("kept-secret"));
}

// What a command steered by a fetched page would try: read the application's environment and
// memory through /proc. A deployment's key sits in the environment block the process started
// with, so the test runs itself once more with one there.
TEST_F(BashToolTest, ACommandReadsNeitherTheApplicationsEnvironmentNorItsMemory) {
    constexpr char kKey[] = "WORKSTATION_DEFAULT_API_KEY_PROBE";
    constexpr char kKeyValue[] = "sk-probe-from-the-start-environment";
    if (!qEnvironmentVariableIsSet(kKey)) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kKey, kKeyValue);
        QProcess self;
        self.setProcessEnvironment(environment);
        self.setProcessChannelMode(QProcess::MergedChannels);
        self.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_filter=BashToolTest."
                    "ACommandReadsNeitherTheApplicationsEnvironmentNorItsMemory"});
        ASSERT_TRUE(self.waitForFinished(60000));
        const QByteArray output = self.readAll();
        EXPECT_EQ(self.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    framework::hardenProcess();
    const QByteArray secret =
        "sk-held-in-memory-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    const auto address = reinterpret_cast<quintptr>(secret.constData());
    const QString command =
        QStringLiteral(
            "tr '\\0' '\\n' < /proc/$PPID/environ 2>/dev/null; "
            "dd if=/proc/$PPID/mem bs=%1 count=1 skip=%2 iflag=skip_bytes 2>/dev/null; echo; "
            "(exec 3</proc/$PPID/mem) 2>/dev/null && echo MEM-OPENED; echo done")
            .arg(secret.size())
            .arg(address);
    const ToolExecutionResult result = bash(command);
    const std::string output = result.output().toStdString();
    EXPECT_TRUE(result.output().contains("done")) << output;
    EXPECT_FALSE(result.output().contains(kKeyValue)) << output;
    EXPECT_FALSE(result.output().contains(QString::fromLatin1(secret))) << output;
    EXPECT_FALSE(result.output().contains("MEM-OPENED")) << output;
    // The application itself still has the key.
    EXPECT_EQ(framework::DeploymentSettings::value("default_api_key_probe"), kKeyValue);
}

TEST_F(BashToolTest, CommandsRunOnlyInsideTheRootAndAfterPermission) {
    QDir().mkpath(root() + "/sub");
    EXPECT_EQ(run(Json{{"command", "pwd"}, {"workdir", "sub"}}).output(),
              "<bash complete=\"true\" bytes=\"" + QString::number(root().size() + 5) + "\">\n" +
                  root() + "/sub\n\n</bash>\n");
    for (const char* workdir : {"..", "/etc", "sub/../../"}) {
        const ToolExecutionResult refused = run(Json{{"command", "pwd"}, {"workdir", workdir}});
        EXPECT_EQ(refused.title(), "Execution failed") << workdir;
        EXPECT_TRUE(refused.output().contains("Access denied")) << workdir;
    }
    EXPECT_EQ(run(Json{{"command", "pwd"}}, {}, std::nullopt, false).title(), "Execution failed");

    asked.clear();
    allow = false;
    const ToolExecutionResult denied = bash("touch made");
    EXPECT_EQ(denied.title(), "Permission Denied");
    EXPECT_EQ(asked, QStringList{"bash touch made"});
    EXPECT_FALSE(QFileInfo::exists(root() + "/made"));
}

TEST_F(BashToolTest, VirtualPathsAreRefusedAndPhysicalRootsShownVirtually) {
    const ToolExecutionResult refused = bash("touch made; echo 'workspace://a.md'");
    EXPECT_EQ(refused.title(), "Invalid bash command");
    EXPECT_TRUE(refused.output().startsWith(
        "Cannot use bash with VFS virtual paths (e.g. workspace://...).\n"));
    EXPECT_FALSE(QFileInfo::exists(root() + "/made"));
    EXPECT_TRUE(asked.isEmpty());

    ToolContext context = testing_support::vfsToolContext(root());
    QDir().mkpath(root() + "-ext");
    context.vfsContext->registerExternalDir("e1", root() + "-ext", "", "ext", true);
    const ToolExecutionResult shown =
        run(Json{{"command", "echo " + root() + "-ext/x " + root() + "/y"}}, context);
    EXPECT_TRUE(shown.output().contains("external://e1//x workspace:///y"))
        << shown.output().toStdString();
    EXPECT_FALSE(shown.output().contains(root()));
}

}  // namespace
