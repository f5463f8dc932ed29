#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"

namespace quintarel {
namespace {

using testing_support::contentOf;
using testing_support::runTask;
using testing_support::writeFile;

class MurnDirectoryFilesTest : public testing_support::TempDirTest {
protected:
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }

    QString text(const QString& relative) const {
        return QString::fromUtf8(contentOf(path(relative)));
    }
    void put(const QString& relative, const QString& content) const {
        writeFile(path(relative), content.toUtf8());
    }
    QStringList snapshots() const {
        return QDir(path("murns/m/memory/snapshots")).entryList(QDir::Files, QDir::Name);
    }

    MurnDirectoryService service{path()};
};

QString memoryEntries(int from, int to) {
    QStringList parts;
    for (int i = from; i <= to; ++i) parts.append(QStringLiteral("entry %1").arg(i));
    return parts.join(QStringLiteral("\n---\n"));
}

QString datedSections(int count) {
    QStringList sections;
    for (int i = 1; i <= count; ++i) {
        const QDate day = QDate(2024, 1, 1).addDays(i);
        sections.append(
            QStringLiteral("## %1 note\n- item %2").arg(day.toString(Qt::ISODate)).arg(i));
    }
    return sections.join(QStringLiteral("\n\n"));
}

TEST_F(MurnDirectoryFilesTest, ArchiveMovesTheOldestEntriesAboveOneHundred) {
    EXPECT_FALSE(runTask(service.archiveMemoryIfNeeded("m"))) << "no MEMORY.md";

    const QString hundred = QStringLiteral("# head\n---\n") + memoryEntries(1, 100);
    put("murns/m/memory/MEMORY.md", hundred);
    EXPECT_FALSE(runTask(service.archiveMemoryIfNeeded("m")));
    EXPECT_EQ(text("murns/m/memory/MEMORY.md"), hundred);

    framework::Clock::setFixed(QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9, 250)));
    put("murns/m/memory/MEMORY.md", QStringLiteral("# head\n---\n") + memoryEntries(1, 101));
    testing_support::LogCapture log;
    EXPECT_TRUE(runTask(service.archiveMemoryIfNeeded("m")));
    EXPECT_EQ(text("murns/m/memory/MEMORY.md"),
              QStringLiteral("# head\n---\n") + memoryEntries(72, 101));
    EXPECT_EQ(snapshots(), QStringList{"2024-03-07T14-05-09.md"});
    EXPECT_EQ(text("murns/m/memory/snapshots/2024-03-07T14-05-09.md"),
              QStringLiteral("# Memory Archive — 2024-03-07T14-05-09\n\n") + memoryEntries(1, 71));
    EXPECT_TRUE(log.contains("MurnDirectoryService: archived 71 memory entries (separator=---) → " +
                             path("murns/m/memory/snapshots/2024-03-07T14-05-09.md")));
}

TEST_F(MurnDirectoryFilesTest, ArchiveOfDatedSectionsKeepsThePreambleAndTheNewestThirty) {
    framework::Clock::setFixed(QDateTime(QDate(2024, 3, 7), QTime(8, 0, 0)));
    const QString preamble = QStringLiteral("# Murn Memory\n\n> kept");
    put("murns/m/memory/MEMORY.md",
        preamble + QStringLiteral("\n\n\n") + datedSections(101) + QStringLiteral("\n\n  \n"));
    testing_support::LogCapture log;
    EXPECT_TRUE(runTask(service.archiveMemoryIfNeeded("m")));

    const QStringList all = datedSections(101).split(QStringLiteral("\n\n"));
    EXPECT_EQ(text("murns/m/memory/MEMORY.md"),
              preamble + QStringLiteral("\n\n") + all.mid(71).join(QStringLiteral("\n\n")));
    EXPECT_EQ(text("murns/m/memory/snapshots/2024-03-07T08-00-00.md"),
              QStringLiteral("# Memory Archive — 2024-03-07T08-00-00\n\n") +
                  all.first(71).join(QStringLiteral("\n\n")));
    EXPECT_TRUE(log.contains(" memory sections (separator=##date) → "));
    EXPECT_TRUE(log.contains("archived 71 "));

    put("murns/m/memory/MEMORY.md", datedSections(100));
    EXPECT_FALSE(runTask(service.archiveMemoryIfNeeded("m"))) << "one hundred sections stay";
}

TEST_F(MurnDirectoryFilesTest, ATextWithSeparatorsIsNeverArchivedByItsDatedSections) {
    const QString memory = QStringLiteral("# head\n---\n") + memoryEntries(1, 5) +
                           QStringLiteral("\n---\n") + datedSections(150);
    put("murns/m/memory/MEMORY.md", memory);
    EXPECT_FALSE(runTask(service.archiveMemoryIfNeeded("m")));
    EXPECT_EQ(text("murns/m/memory/MEMORY.md"), memory);
    EXPECT_TRUE(snapshots().isEmpty());
}

TEST_F(MurnDirectoryFilesTest, ArchivesWithinOneSecondGetNumberedSnapshots) {
    framework::Clock::setFixed(QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
    for (int round = 0; round < 3; ++round) {
        put("murns/m/memory/MEMORY.md",
            QStringLiteral("# head\n---\n") + memoryEntries(round * 1000, round * 1000 + 130));
        EXPECT_TRUE(runTask(service.archiveMemoryIfNeeded("m")));
    }
    EXPECT_EQ(snapshots(), (QStringList{"2024-03-07T14-05-09-2.md", "2024-03-07T14-05-09-3.md",
                                        "2024-03-07T14-05-09.md"}));
    EXPECT_TRUE(text("murns/m/memory/snapshots/2024-03-07T14-05-09.md").contains("entry 0\n"));
    EXPECT_TRUE(text("murns/m/memory/snapshots/2024-03-07T14-05-09-3.md").contains("entry 2000\n"));
}

TEST_F(MurnDirectoryFilesTest, AFailedSnapshotLeavesMemoryUntouched) {
    const QString memory = QStringLiteral("# head\n---\n") + memoryEntries(1, 120);
    put("murns/m/memory/MEMORY.md", memory);
    put("murns/m/memory/snapshots", "a file where the snapshots folder belongs");
    EXPECT_THROW(runTask(service.archiveMemoryIfNeeded("m")), framework::IoError);
    EXPECT_EQ(text("murns/m/memory/MEMORY.md"), memory);
}

TEST_F(MurnDirectoryFilesTest, DreamRootKeepsAnExistingStateAndDefaultsOtherwise) {
    testing_support::LogCapture log;
    runTask(service.initDreamRoot());
    for (const char* dir : {"dream", "dream/murns", "dream/runs", "dream/manifests"})
        EXPECT_TRUE(QFileInfo(path(dir)).isDir()) << dir;
    EXPECT_EQ(text("dream/.dream_meta.json"),
              "{\n  \"activeRunId\": null,\n  \"status\": \"idle\",\n"
              "  \"lastCompletedAt\": null,\n  \"lastScheduledFor\": null,\n"
              "  \"lastPromptMessage\": null,\n  \"lastManifestHash\": null,\n"
              "  \"phaseCheckpoint\": null,\n  \"settings\": {\n    \"enabled\": true,\n"
              "    \"triggerTimes\": [\n      \"06:00\",\n      \"20:00\"\n    ]\n  }\n}");
    EXPECT_TRUE(log.contains("MurnDirectoryService: dreamRoot initialized → " + path("dream")));

    AutoDreamMeta meta;
    meta.status = AutoDreamStatus::completed;
    meta.lastCompletedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123);
    meta.settings.triggerTimes = {"07:30"};
    runTask(service.writeDreamMeta(meta));
    runTask(service.initDreamRoot());
    EXPECT_EQ(runTask(service.readDreamMeta()), meta);
}

TEST_F(MurnDirectoryFilesTest, UnreadableDreamStateReadsAsTheDefault) {
    struct Case {
        QByteArray bytes;
        bool warns;
    };
    const Case cases[] = {
        {"[1, 2]", false},
        {"{\"status\": \"completed\"", true},
        {"{\"status\": 3}", true},
        {QByteArray("\xff\xfe{}", 4), true},
        {"{\"status\": \"no-such\", \"settings\": 1, \"phaseCheckpoint\": \"x\"}", false},
    };
    EXPECT_EQ(runTask(service.readDreamMeta()), AutoDreamMeta()) << "missing file";
    for (const Case& c : cases) {
        writeFile(path("dream/.dream_meta.json"), c.bytes);
        testing_support::LogCapture log;
        EXPECT_EQ(runTask(service.readDreamMeta()), AutoDreamMeta()) << c.bytes.toStdString();
        EXPECT_EQ(log.contains("MurnDirectoryService: failed to parse dream meta: "), c.warns)
            << c.bytes.toStdString();
    }
}

TEST_F(MurnDirectoryFilesTest, DreamTextsAndManifestsAreStoredUnchanged) {
    EXPECT_EQ(runTask(service.readAccountDream()), "");
    EXPECT_EQ(runTask(service.readMurnDream("m")), "");
    testing_support::LogCapture log;
    runTask(service.writeAccountDream("# 梦境"));
    runTask(service.writeMurnDream("m", "# Murn 梦境"));
    EXPECT_EQ(runTask(service.readAccountDream()), "# 梦境");
    EXPECT_EQ(runTask(service.readMurnDream("m")), "# Murn 梦境");
    EXPECT_TRUE(log.contains("Account DREAM.md written"));
    EXPECT_TRUE(log.contains("Murn DREAM.md written: m"));

    runTask(service.writeDreamRunMarkdown("run-1__m", "run text"));
    EXPECT_EQ(text("dream/runs/run-1__m.md"), "run text");
    runTask(service.writeDreamManifest("run-1", framework::Json{{"hash", "h"}, {"files", {1}}}));
    EXPECT_EQ(text("dream/manifests/run-1.json"),
              "{\n  \"hash\": \"h\",\n  \"files\": [\n    1\n  ]\n}");
}

TEST_F(MurnDirectoryFilesTest, PluginFilesAreWrittenListedCountedAndDeleted) {
    EXPECT_TRUE(runTask(service.listInstalledPlugins("m")).isEmpty());
    EXPECT_EQ(runTask(service.countPluginAgents("m")), 0);

    testing_support::LogCapture log;
    const framework::Json record = {{"pluginId", "hub"},
                                    {"version", "1.0.0"},
                                    {"installedAt", "2024-03-07T14:05:09.000"},
                                    {"agentNames", {"a"}}};
    runTask(service.writePluginMetadata("m", "hub", record));
    runTask(service.writePluginAgentFile("m", "hub", "a", "# agent a"));
    runTask(service.writePluginAgentFile("m", "hub", "b", "# agent b"));
    EXPECT_EQ(framework::Json::parse(contentOf(path("murns/m/plugins/hub/.plugin.json"))), record);
    EXPECT_TRUE(text("murns/m/plugins/hub/.plugin.json").startsWith("{\n  \"pluginId\""));
    EXPECT_EQ(text("murns/m/plugins/hub/agents/a.md"), "# agent a");
    EXPECT_TRUE(log.contains("Plugin metadata written: m/plugins/hub"));
    EXPECT_TRUE(log.contains("Plugin agent written: m/plugins/hub/agents/b.md"));

    put("murns/m/plugins/packaged/plugin.json", "{}");
    put("murns/m/plugins/packaged/agents/x.md", "x");
    put("murns/m/plugins/packaged/agents/notes.txt", "not an agent");
    put("murns/m/plugins/packaged/agents/LOUD.MD", "capital extension");
    put("murns/m/plugins/bare/plugin.json", "{}");
    EXPECT_EQ(runTask(service.listInstalledPlugins("m")), (QStringList{"bare", "packaged"}))
        << "a directory with only .plugin.json and agents is no installed package";
    EXPECT_EQ(runTask(service.countPluginAgents("m")), 3);

    runTask(service.deletePluginAgentFile("m", "hub", "a"));
    EXPECT_FALSE(QFileInfo::exists(path("murns/m/plugins/hub/agents/a.md")));
    EXPECT_TRUE(log.contains("Plugin agent deleted: m/plugins/hub/agents/a.md"));
    testing_support::LogCapture second;
    runTask(service.deletePluginAgentFile("m", "hub", "a"));
    EXPECT_FALSE(second.contains("Plugin agent deleted"));
    EXPECT_EQ(runTask(service.countPluginAgents("m")), 2);
}

TEST_F(MurnDirectoryFilesTest, SkillFilesAreWrittenCountedAndDeleted) {
    EXPECT_EQ(runTask(service.countSkills("m")), 0);
    runTask(service.deleteSkillDir("m", "never-written"));

    testing_support::LogCapture log;
    runTask(service.writeSkillFile("m", "triage", "---\nname: triage\n---\n"));
    runTask(service.writeSkillFile("m", "notes", "x"));
    put("murns/m/skills/stray.txt", "not a skill");
    EXPECT_EQ(text("murns/m/skills/triage/SKILL.md"), "---\nname: triage\n---\n");
    EXPECT_TRUE(log.contains("Skill written: m/skills/triage"));
    EXPECT_EQ(runTask(service.countSkills("m")), 2);

    put("murns/m/skills/triage/refs/a.md", "nested");
    runTask(service.deleteSkillDir("m", "triage"));
    EXPECT_FALSE(QFileInfo::exists(path("murns/m/skills/triage")));
    EXPECT_TRUE(log.contains("Skill dir deleted: m/skills/triage"));
    EXPECT_EQ(runTask(service.countSkills("m")), 1);
}

TEST_F(MurnDirectoryFilesTest, DeletingALinkedSkillRemovesOnlyTheLink) {
    put("elsewhere/keep.md", "keep");
    QDir().mkpath(path("murns/m/skills"));
    ASSERT_TRUE(QFile::link(path("elsewhere"), path("murns/m/skills/linked")));
    runTask(service.deleteSkillDir("m", "linked"));
    EXPECT_FALSE(QFileInfo(path("murns/m/skills/linked")).isSymLink());
    EXPECT_EQ(text("elsewhere/keep.md"), "keep");
}

TEST_F(MurnDirectoryFilesTest, DiskUsageCountsRegularFilesWithoutFollowingLinks) {
    EXPECT_EQ(runTask(service.getDiskUsage("m")), 0) << "missing directory";
    put("murns/m/memory/MEMORY.md", "12345");
    put("murns/m/workspace/drafts/deep/a.bin", QString(100, u'x'));
    put("murns/m/.hidden", "abc");
    put("outside/big.bin", QString(5000, u'y'));
    ASSERT_TRUE(QFile::link(path("murns/m"), path("murns/m/workspace/loop")));
    ASSERT_TRUE(QFile::link("/", path("murns/m/workspace/root")));
    ASSERT_TRUE(QFile::link(path("outside/big.bin"), path("murns/m/big-link")));
    EXPECT_EQ(runTask(service.getDiskUsage("m")), 5 + 100 + 3);
}

}  // namespace
}  // namespace quintarel
