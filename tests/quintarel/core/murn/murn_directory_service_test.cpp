#include "quintarel/core/murn/murn_directory_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "framework/core/errors.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace quintarel {
namespace {

using testing_support::runTask;

class MurnDirectoryServiceTest : public testing_support::TempDirTest {
protected:
    QString fileText(const QString& relative) const {
        QFile file(path(relative));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        return QString::fromUtf8(file.readAll());
    }
    void writeRaw(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(path(relative)); }

    MurnDirectoryService service{path()};
};

TEST_F(MurnDirectoryServiceTest, InitializeCreatesTheTreeAndInitialFilesOnlyWhenMissing) {
    runTask(service.initializeMurnDirectories("my_dir"));
    for (const char* dir :
         {"workspace/sessions", "workspace/daily", "workspace/drafts", "workspace/exports",
          "memory/topics", "memory/snapshots", "knowledge/clinical", "knowledge/research",
          "knowledge/imported", "skills", "scenarios", "plugins", "config"})
        EXPECT_TRUE(QFileInfo(path("murns/my_dir/") + dir).isDir()) << dir;
    EXPECT_TRUE(fileText("murns/my_dir/memory/MEMORY.md").startsWith("# Murn Memory\n\n> "));
    EXPECT_TRUE(fileText("murns/my_dir/memory/USER.md").startsWith("# User Profile\n\n> "));
    EXPECT_EQ(fileText("murns/my_dir/memory/entries.jsonl"), "");
    const framework::Json index =
        framework::Json::parse(fileText("murns/my_dir/knowledge/index.json").toStdString());
    EXPECT_EQ(index["version"], 1);
    EXPECT_TRUE(index["items"].empty());
    EXPECT_TRUE(index["updatedAt"].is_number_integer());

    writeRaw("murns/my_dir/memory/MEMORY.md", "edited by the user");
    QFile::remove(path("murns/my_dir/memory/USER.md"));
    runTask(service.initializeMurnDirectories("my_dir"));
    EXPECT_EQ(fileText("murns/my_dir/memory/MEMORY.md"), "edited by the user");
    EXPECT_TRUE(fileText("murns/my_dir/memory/USER.md").startsWith("# User Profile"));
}

// Each unsafe name must be refused by every operation that makes it a path component.
class UnsafeNameTest : public MurnDirectoryServiceTest,
                       public ::testing::WithParamInterface<QString> {};

void expectRefused(const std::function<void()>& operation, const char* argument) {
    try {
        operation();
        ADD_FAILURE() << "accepted an unsafe " << argument;
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), std::string("MurnDirectoryService: unsafe ") + argument);
    }
}

TEST_P(UnsafeNameTest, EveryPathOperationRefusesItAndNothingIsCreated) {
    const QString bad = GetParam();
    const QDate day(2024, 3, 7);
    const std::vector<std::function<void()>> dirNameOps = {
        [&] { service.murnDir(bad); },
        [&] { service.murnZoneDir(bad, "memory"); },
        [&] { service.murnConfigPath(bad); },
        [&] { service.murnWorkspacesConfigPath(bad); },
        [&] { service.murnMemoryFilePath(bad); },
        [&] { service.murnUserProfilePath(bad); },
        [&] { service.murnMemoryEntriesPath(bad); },
        [&] { service.murnMemorySnapshotsDir(bad); },
        [&] { service.murnDailyDir(bad, day); },
        [&] { service.murnDailySummaryPath(bad, day); },
        [&] { service.murnSkillFilePath(bad, "s"); },
        [&] { service.murnPluginsRoot(bad); },
        [&] { service.murnPluginDir(bad, "p"); },
        [&] { service.murnScenariosRoot(bad); },
        [&] { service.murnDreamDir(bad); },
        [&] { service.murnDreamPath(bad); },
        [&] { runTask(service.initializeMurnDirectories(bad)); },
        [&] { runTask(service.writeMemory(bad, "x")); },
        [&] { runTask(service.writeUserProfile(bad, "x")); },
        [&] { runTask(service.writeMemoryEntries(bad, "x")); },
        [&] { runTask(service.writeConfig(bad, models::MurnConfig::defaults(1))); },
        [&] { runTask(service.writeWorkspacesConfig(bad, {})); },
        [&] { runTask(service.appendDailyLog(bad, day, "x")); },
        [&] { runTask(service.writeDailyReport(bad, day, "x")); },
        [&] { runTask(service.readMemory(bad)); },
        [&] { runTask(service.archiveMemoryIfNeeded(bad)); },
        [&] { runTask(service.writeMurnDream(bad, "x")); },
        [&] { runTask(service.readMurnDream(bad)); },
        [&] { runTask(service.writePluginMetadata(bad, "p", framework::Json::object())); },
        [&] { runTask(service.writePluginAgentFile(bad, "p", "a", "x")); },
        [&] { runTask(service.deletePluginAgentFile(bad, "p", "a")); },
        [&] { runTask(service.listInstalledPlugins(bad)); },
        [&] { runTask(service.writeSkillFile(bad, "s", "x")); },
        [&] { runTask(service.deleteSkillDir(bad, "s")); },
        [&] { runTask(service.countSkills(bad)); },
        [&] { runTask(service.countPluginAgents(bad)); },
        [&] { runTask(service.getDiskUsage(bad)); },
    };
    for (const auto& op : dirNameOps) expectRefused(op, "dirName");
    expectRefused([&] { service.murnZoneDir("ok", bad); }, "zone");
    expectRefused([&] { service.murnSkillFilePath("ok", bad); }, "skillName");
    expectRefused([&] { service.murnPluginDir("ok", bad); }, "pluginId");
    expectRefused([&] { service.dreamRunMarkdownPath(bad); }, "runId");
    expectRefused([&] { service.dreamManifestPath(bad); }, "runId");
    expectRefused([&] { runTask(service.writeDreamRunMarkdown(bad, "x")); }, "runId");
    expectRefused([&] { runTask(service.writeDreamManifest(bad, {})); }, "runId");
    expectRefused([&] { runTask(service.writePluginMetadata("ok", bad, {})); }, "pluginId");
    expectRefused([&] { runTask(service.writePluginAgentFile("ok", bad, "a", "x")); }, "pluginId");
    expectRefused([&] { runTask(service.writePluginAgentFile("ok", "p", bad, "x")); }, "agentName");
    expectRefused([&] { runTask(service.deletePluginAgentFile("ok", "p", bad)); }, "agentName");
    expectRefused([&] { runTask(service.writeSkillFile("ok", bad, "x")); }, "skillName");
    expectRefused([&] { runTask(service.deleteSkillDir("ok", bad)); }, "skillName");
    EXPECT_TRUE(QDir(path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Names, UnsafeNameTest,
                         ::testing::Values(QString(), QString("."), QString(".."), QString("a/b"),
                                           QString("a\\b"), QString("x:y"),
                                           QString("a") + QChar(u'\0') + QString("b"),
                                           QString("tab\there"), QString("../../x")));

TEST_F(MurnDirectoryServiceTest, PathsLieBelowTheAccountDirectory) {
    EXPECT_EQ(service.murnDailySummaryPath("m", QDate(2024, 3, 7)),
              path("murns/m/workspace/daily/2024-03-07/summary.md"));
    EXPECT_EQ(service.murnSkillFilePath("m", "s"), path("murns/m/skills/s/SKILL.md"));
    EXPECT_EQ(service.murnPluginDir("m", "p"), path("murns/m/plugins/p"));
    EXPECT_EQ(service.murnDreamPath("m"), path("dream/murns/m/DREAM.md"));
    EXPECT_EQ(service.dreamRunMarkdownPath("r1"), path("dream/runs/r1.md"));
    EXPECT_EQ(service.dreamManifestPath("r1"), path("dream/manifests/r1.json"));
    EXPECT_EQ(service.dreamMetaPath(), path("dream/.dream_meta.json"));
    EXPECT_EQ(service.murnDir("血糖Ab"), path("murns/血糖Ab"));
}

TEST_F(MurnDirectoryServiceTest, MissingFilesReadAsEmptyOrDefaultAndAreNotCreated) {
    EXPECT_EQ(runTask(service.readMemory("m")), "");
    EXPECT_EQ(runTask(service.readUserProfile("m")), "");
    EXPECT_EQ(runTask(service.readMemoryEntries("m")), "");
    EXPECT_EQ(runTask(service.readConfig(7, "m")), models::MurnConfig::defaults(7));
    EXPECT_TRUE(runTask(service.readWorkspacesConfig("m")).isEmpty());
    EXPECT_FALSE(exists("murns"));
}

TEST_F(MurnDirectoryServiceTest, WritesReplaceWholeFilesAndReadBackAsUtf8) {
    runTask(service.writeMemory("m", "记忆 one"));
    runTask(service.writeMemory("m", "记忆 two"));
    EXPECT_EQ(runTask(service.readMemory("m")), "记忆 two");
    runTask(service.writeUserProfile("m", "用户"));
    EXPECT_EQ(runTask(service.readUserProfile("m")), "用户");
    runTask(service.writeMemoryEntries("m", "{}\n"));
    EXPECT_EQ(runTask(service.readMemoryEntries("m")), "{}\n");

    models::MurnConfig config = models::MurnConfig::defaults(3);
    config.preferredModel = QStringLiteral("model-a");
    runTask(service.writeConfig("m", config));
    EXPECT_EQ(runTask(service.readConfig(3, "m")), config);
}

TEST_F(MurnDirectoryServiceTest, UndecodableUtf8FailsTheRead) {
    writeRaw("murns/m/memory/MEMORY.md", QByteArray("\xff\xfe bad", 6));
    EXPECT_THROW(runTask(service.readMemory("m")), framework::IoError);
}

TEST_F(MurnDirectoryServiceTest, FailedWriteLeavesThePreviousFileWhole) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    runTask(service.writeMemory("m", "previous"));
    const QString folder = path("murns/m/memory");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_THROW(runTask(service.writeMemory("m", "next")), framework::IoError);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(runTask(service.readMemory("m")), "previous");
}

TEST_F(MurnDirectoryServiceTest, WorkspacesConfigRoundTripsIndentedWithVersionFirst) {
    const framework::Json ws = {{"id", "w1"}, {"path", "/data"}};
    runTask(service.writeWorkspacesConfig("m", {ws}));
    EXPECT_EQ(fileText("murns/m/config/workspaces.json"),
              "{\n  \"version\": 1,\n  \"workspaces\": [\n    {\n      \"id\": \"w1\",\n"
              "      \"path\": \"/data\"\n    }\n  ]\n}");
    const QList<framework::Json> read = runTask(service.readWorkspacesConfig("m"));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0], ws);
}

TEST_F(MurnDirectoryServiceTest, MalformedWorkspacesConfigReadsAsEmpty) {
    struct Case {
        const char* text;
        bool warns;
    };
    for (const Case& c : {Case{"[]", false}, Case{"{\"workspaces\": {}}", false},
                          Case{"{\"version\": 1, \"workspaces\": [", true}}) {
        writeRaw("murns/m/config/workspaces.json", c.text);
        testing_support::LogCapture log;
        EXPECT_TRUE(runTask(service.readWorkspacesConfig("m")).isEmpty()) << c.text;
        EXPECT_EQ(log.contains("MurnDirectoryService: failed to parse workspaces.json: "), c.warns)
            << c.text;
    }
}

TEST_F(MurnDirectoryServiceTest, DailyLogStartsWithOneHeaderThenEntriesInOrder) {
    const QDate day(2024, 3, 7);
    runTask(service.appendDailyLog("m", day, "- first\n"));
    runTask(service.appendDailyLog("m", day, "- second\n"));
    EXPECT_EQ(fileText("murns/m/workspace/daily/2024-03-07/activity_log.md"),
              "# 2024-03-07 活动日志\n\n- first\n- second\n");
}

TEST_F(MurnDirectoryServiceTest, DailyReportReplacesTheDaysSummary) {
    const QDate day(2024, 12, 1);
    runTask(service.writeDailyReport("m", day, "old"));
    runTask(service.writeDailyReport("m", day, "# 日报"));
    EXPECT_EQ(fileText("murns/m/workspace/daily/2024-12-01/summary.md"), "# 日报");
}

TEST_F(MurnDirectoryServiceTest, VirtualPathsResolveInsideTheMurnOnly) {
    struct Case {
        QString virtualPath;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases = {
        {"murn://my_dir/workspace/notes/a.md", path("murns/my_dir/workspace/notes/a.md")},
        {"murn://my_dir", path("murns/my_dir")},
        {"murn://my_dir/", path("murns/my_dir")},
        {"murn://my_dir/../../x", path("murns/my_dir/x")},
        {"murn://My_血糖/memory", path("murns/My_血糖/memory")},
        {"murn://%E8%A1%80/a%20b", path("murns/血/a b")},
        {"murn:///workspace", std::nullopt},
        {"murn://../x", std::nullopt},
        {"murn://a%2Fb/x", std::nullopt},
        {"MURN://my_dir/x", std::nullopt},
        {"workspace://my_dir/x", std::nullopt},
        {"murn://my_dir/%2E%2E/other/x", std::nullopt},
        {"murn://my_dir/a%2F..%2F..%2Fother", std::nullopt},
        {"murn://my_dir/a%00b", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(service.resolveVirtualPath(c.virtualPath), c.expected)
            << c.virtualPath.toStdString();
}

TEST_F(MurnDirectoryServiceTest, VirtualPathThroughALinkOutOfTheMurnHasNoResult) {
    runTask(service.initializeMurnDirectories("my_dir"));
    QDir().mkpath(path("outside"));
    ASSERT_TRUE(QFile::link(path("outside"), path("murns/my_dir/workspace/out")));
    ASSERT_TRUE(QFile::link(path("murns/my_dir/memory"), path("murns/my_dir/workspace/mem")));
    EXPECT_EQ(service.resolveVirtualPath("murn://my_dir/workspace/out/new.md"), std::nullopt);
    EXPECT_EQ(service.resolveVirtualPath("murn://my_dir/workspace/out"), std::nullopt);
    EXPECT_EQ(service.resolveVirtualPath("murn://my_dir/workspace/mem/MEMORY.md"),
              path("murns/my_dir/workspace/mem/MEMORY.md"));
}

}  // namespace
}  // namespace quintarel
