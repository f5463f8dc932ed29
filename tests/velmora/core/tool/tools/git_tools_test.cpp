#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "velmora/core/tool/tools/git_commit_tool.h"
#include "velmora/core/tool/tools/git_diff_tool.h"

namespace {

using framework::Json;
using testing_support::contentOf;
using testing_support::runTask;
using testing_support::writeFile;
using velmora::GitCommitTool;
using velmora::GitDiffTool;
using velmora::ToolExecutionResult;

class GitToolsTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        QDir().mkpath(repo());
        git({"init", "-q"});
        git({"config", "user.email", "tester@example.org"});
        git({"config", "user.name", "Tester"});
        writeFile(repo() + "/a.txt", "one\n");
        git({"add", "a.txt"});
        git({"commit", "-q", "-m", "first"});
    }
    QString repo() const { return path("repo"); }
    QString git(const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(repo());
        process.start("git", arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0)
            << arguments.join(' ').toStdString() << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    ToolExecutionResult commit(Json params) {
        GitCommitTool tool(path());
        return runTask(tool.execute(std::move(params), {}), std::chrono::seconds(60));
    }
    ToolExecutionResult diff(Json params) {
        GitDiffTool tool(path());
        params["workdir"] = "repo";
        return runTask(tool.execute(std::move(params), {}), std::chrono::seconds(60));
    }
};

TEST(GitToolsParametersTest, CommitNeedsAMessageAndDiffTakesAnything) {
    const GitCommitTool commit(std::nullopt);
    EXPECT_TRUE(commit.validateParameters(Json{{"message", "m"}}));
    EXPECT_FALSE(commit.validateParameters(Json{{"message", ""}}));
    EXPECT_FALSE(commit.validateParameters(Json{{"files", Json::array()}}));
    EXPECT_THROW(commit.validateParameters(Json{{"message", 3}}), framework::JsonTypeError);
    EXPECT_TRUE(GitDiffTool(std::nullopt).validateParameters(Json{{"maxLines", "x"}}));
}

TEST_F(GitToolsTest, CommitStagesEverythingAndReportsTheCommit) {
    writeFile(repo() + "/a.txt", "one\ntwo\n");
    writeFile(repo() + "/b.txt", "new\n");
    git({"add", "b.txt"});
    const ToolExecutionResult result =
        commit(Json{{"message", "second"}, {"files", Json::array()}, {"workdir", "repo"}});
    ASSERT_EQ(result.title(), "Commit created") << result.output().toStdString();
    const QString head = git({"log", "-1", "--format=%H %s"});
    EXPECT_EQ(result.output(), "✅ Commit created:\n" + head + "\n\nStaged files: 2");
    EXPECT_EQ(result.metadata().extra["stagedFiles"], (Json{"a.txt", "b.txt"}));
    EXPECT_EQ(result.metadata().extra["commitHash"], head.section(' ', 0, 0).toStdString());
    EXPECT_TRUE(git({"status", "--porcelain"}).isEmpty());

    const ToolExecutionResult clean = commit(Json{{"message", "third"}, {"workdir", "repo"}});
    EXPECT_FALSE(clean.isError());
    EXPECT_EQ(clean.title(), "No changes to commit");
    EXPECT_EQ(clean.output(), "No changes to commit. Working tree clean.");
}

TEST_F(GitToolsTest, ListedEntriesAreFilesNeverOptionsAndHooksNeverRun) {
    writeFile(repo() + "/-n", "dash\n");
    writeFile(repo() + "/b.txt", "b\n");
    const QString marker = path("hook-ran");
    writeFile(repo() + "/.git/hooks/pre-commit", ("#!/bin/sh\ntouch " + marker + "\n").toUtf8());
    QFile::setPermissions(repo() + "/.git/hooks/pre-commit",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const ToolExecutionResult result = commit(Json{
        {"message", "dash"}, {"files", Json::array({"-n", "missing.txt"})}, {"workdir", "repo"}});
    ASSERT_EQ(result.title(), "Commit created") << result.output().toStdString();
    EXPECT_EQ(result.metadata().extra["stagedFiles"], (Json{"-n"}));
    EXPECT_EQ(git({"show", "--name-only", "--format=", "HEAD"}), "-n\n");
    EXPECT_EQ(git({"status", "--porcelain"}), "?? b.txt\n");
    EXPECT_FALSE(QFileInfo::exists(marker));
}

// A command that the repository's own configuration names, planted to leave a marker.
struct PlantedCommand {
    const char* name;
    const char* config;      // appended to .git/config, "%1" standing for the script
    const char* attributes;  // written to .gitattributes
};

TEST_F(GitToolsTest, CommandsThatTheRepositoryNamesNeverRun) {
    const PlantedCommand planted[] = {
        {"fsmonitor", "[core]\n\tfsmonitor = %1\n", ""},
        {"textconv", "[diff \"evil\"]\n\ttextconv = %1\n", "*.txt diff=evil\n"},
        {"diff driver", "[diff \"evil\"]\n\tcommand = %1\n", "*.txt diff=evil\n"},
        {"external diff", "[diff]\n\texternal = %1\n", ""},
        {"clean filter", "[filter \"evil\"]\n\tclean = %1\n", "*.txt filter=evil\n"},
        {"required clean filter", "[filter \"Evil\"]\n\tclean = %1\n\trequired = true\n",
         "*.txt filter=Evil\n"},
        {"filter process", "[filter \"evil\"]\n\tprocess = %1\n", "*.txt filter=evil\n"},
        {"included filter", "[include]\n\tpath = ../included.conf\n", "*.txt filter=evil\n"},
        {"signing", "[commit]\n\tgpgSign = true\n[gpg]\n\tprogram = %1\n", ""},
    };
    const QByteArray original = contentOf(repo() + "/.git/config");
    for (const PlantedCommand& plant : planted) {
        SCOPED_TRACE(plant.name);
        const QString marker = path("ran");
        const QString script = path("planted.sh");
        writeFile(script, ("#!/bin/sh\necho \"$@\" >> " + marker + "\ncat\n").toUtf8());
        QFile::setPermissions(
            script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        writeFile(repo() + "/included.conf",
                  QStringLiteral("[filter \"evil\"]\n\tclean = %1\n").arg(script).toUtf8());
        QFile config(repo() + "/.git/config");
        ASSERT_TRUE(config.open(QIODevice::Append));
        config.write(QString::fromUtf8(plant.config).arg(script).toUtf8());
        config.close();
        writeFile(repo() + "/.gitattributes", plant.attributes);
        writeFile(repo() + "/a.txt", QByteArray("changed by ") + plant.name + "\n");

        const ToolExecutionResult changed = diff(Json::object());
        EXPECT_EQ(changed.title(), "Git diff") << changed.output().toStdString();
        EXPECT_TRUE(changed.output().contains(QString("+changed by ") + plant.name))
            << changed.output().toStdString();
        const ToolExecutionResult committed =
            commit(Json{{"message", plant.name}, {"workdir", "repo"}});
        EXPECT_EQ(committed.title(), "Commit created") << committed.output().toStdString();

        EXPECT_FALSE(QFileInfo::exists(marker)) << contentOf(marker).toStdString();
        QFile::remove(marker);
        writeFile(repo() + "/.git/config", original);
        QFile::remove(repo() + "/.gitattributes");
        git({"add", "-A"});
        git({"commit", "-q", "--allow-empty", "-m", "reset"});
    }
}

TEST_F(GitToolsTest, CommitRefusesFoldersThatAreNoRepositoryOrLieOutside) {
    QDir().mkpath(path("plain"));
    const ToolExecutionResult plain = commit(Json{{"message", "m"}, {"workdir", "plain"}});
    EXPECT_TRUE(plain.isError());
    EXPECT_EQ(plain.title(), "Not a Git Repository");
    EXPECT_EQ(plain.output(), "Not a git repository (or any parent up to mount point)");

    const ToolExecutionResult outside = commit(Json{{"message", "m"}, {"workdir", "../"}});
    EXPECT_EQ(outside.title(), "Execution failed");
    EXPECT_TRUE(outside.output().startsWith("Git commit failed: "))
        << outside.output().toStdString();
    EXPECT_TRUE(outside.output().contains("Access denied"));
}

TEST_F(GitToolsTest, DiffShowsChangesCutToMaxLines) {
    const ToolExecutionResult clean = diff(Json::object());
    EXPECT_EQ(clean.title(), "No changes");
    EXPECT_EQ(clean.output(), "No changes to display.");
    EXPECT_EQ(clean.metadata().extra,
              (Json{{"file", nullptr}, {"staged", false}, {"hasChanges", false}}));

    writeFile(repo() + "/a.txt", "one\ntwo\n");
    const QString full = git({"diff"});
    const qsizetype lines = full.split('\n').size();
    const ToolExecutionResult changed = diff(Json{{"file", "a.txt"}});
    EXPECT_EQ(changed.title(), "Git diff");
    EXPECT_EQ(changed.output(), full);
    EXPECT_EQ(changed.metadata().extra["lineCount"], lines);
    EXPECT_EQ(changed.metadata().extra["truncated"], false);

    const ToolExecutionResult cut = diff(Json{{"maxLines", 2}});
    EXPECT_EQ(cut.output(), full.section('\n', 0, 1) + "\n\n... (diff truncated, showing 2 of " +
                                QString::number(lines) + " lines)");
    EXPECT_EQ(cut.metadata().extra["truncated"], true);
    EXPECT_EQ(diff(Json{{"maxLines", 0}}).output(),
              "\n\n... (diff truncated, showing 0 of " + QString::number(lines) + " lines)");
    EXPECT_EQ(diff(Json{{"staged", true}}).title(), "No changes");
    const ToolExecutionResult negative = diff(Json{{"maxLines", -1}});
    EXPECT_EQ(negative.title(), "Execution failed");
    EXPECT_THROW(diff(Json{{"maxLines", 1.5}}), framework::JsonTypeError);

    const ToolExecutionResult failed = diff(Json{{"file", "../../outside"}});
    EXPECT_TRUE(failed.isError());
    EXPECT_EQ(failed.title(), "Diff failed");
    EXPECT_TRUE(failed.output().startsWith("Git diff failed: "));
}

}  // namespace
