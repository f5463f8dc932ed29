#include "velmora/core/scenario/scenario_installer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "velmora/core/scenario/scenario_loader.h"
#include "velmora/support/failing_rename.h"
#include "velmora/support/hostile_archives.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::writeFile;
using velmora::ScenarioInstallationResult;
using velmora::ScenarioInstaller;
using velmora_testing::treeOf;

QByteArray definition(const QByteArray& id, const QByteArray& version) {
    return "---\nid: " + id + "\nversion: " + version + "\n---\nPrompt\n";
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList dotFolders(const QString& dir) {
    return QDir(dir)
        .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
        .filter(QStringLiteral(".scenario-"));
}

// Every step as the file system does it, except removing a backup folder.
class UnremovableBackup : public velmora::PackageFileOperations {
public:
    void removeRecursively(const QString& path) override {
        if (path.contains(QStringLiteral(".scenario-backup-")))
            throw std::runtime_error("remove refused");
        PackageFileOperations::removeRecursively(path);
    }
};

// Records the source of every rename.
class RecordingRenames : public velmora::PackageFileOperations {
public:
    void rename(const QString& from, const QString& to) override {
        sources.append(from);
        PackageFileOperations::rename(from, to);
    }
    QStringList sources;
};

class ScenarioInstallerTest : public testing_support::TempDirTest {
protected:
    QString scenarios() const { return path("scenarios"); }

    // A package folder holding one root per id, each with a definition of `version`.
    QString package(const QString& name, const QList<QByteArray>& ids, const QByteArray& version) {
        for (const QByteArray& id : ids) {
            writeFile(path(name + u'/' + QString::fromUtf8(id) + "/SCENARIO.md"),
                      definition(id, version));
        }
        return path(name);
    }

    ScenarioInstallationResult install(const QString& folder,
                                       std::shared_ptr<velmora::PackageFileOperations> files =
                                           velmora::PackageFileOperations::real()) {
        ScenarioInstaller installer(scenarios(), ScenarioInstaller::Options{{}, std::move(files)});
        return runTask(installer.installFromDirectory(folder));
    }
};

TEST_F(ScenarioInstallerTest, AFailedRenameRestoresEveryScenarioMovedToTheBackup) {
    const struct {
        const char* label;
        QList<QByteArray> ids;
        int failingRename;
    } rows[] = {
        // rename 1 moves "a" to the backup, rename 2 would put its new copy in place
        {"the new copy of a replaced scenario", {"a"}, 2},
        // renames 1 and 2 replace "a", rename 3 would add "b"
        {"a later new scenario", {"a", "b"}, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ASSERT_TRUE(install(package("old", {"a"}, "1.0.0")).success);
        const QStringList before = treeOf(scenarios());
        const auto result =
            install(package(QStringLiteral("new") + row.label, row.ids, "2.0.0"),
                    std::make_shared<velmora_testing::FailingRename>(row.failingRename));
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.error, "安装失败: rename refused");
        EXPECT_EQ(treeOf(scenarios()), before);
        EXPECT_EQ(contentOf(scenarios() + "/a/SCENARIO.md"), definition("a", "1.0.0"));
    }
}

TEST_F(ScenarioInstallerTest, ACleanUpFailureAfterACompleteSwapIsOnlyAWarning) {
    ASSERT_TRUE(install(package("old", {"a"}, "1.0.0")).success);
    testing_support::LogCapture log;
    const auto result =
        install(package("new", {"a"}, "2.0.0"), std::make_shared<UnremovableBackup>());
    ASSERT_TRUE(result.success) << result.error.value_or(QString()).toStdString();
    ASSERT_EQ(result.scenarios.size(), 1);
    EXPECT_EQ(result.scenarios.first().version, QStringLiteral("2.0.0"));
    EXPECT_EQ(contentOf(scenarios() + "/a/SCENARIO.md"), definition("a", "2.0.0"));
    EXPECT_TRUE(log.contains(QStringLiteral("remove refused (non-fatal)")));
    EXPECT_EQ(dotFolders(scenarios()).size(), 1);

    // The leftover backup is not loaded, and the next installation removes it.
    const auto loaded = velmora::ScenarioLoader::readDirectory(scenarios());
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded.first().version, QStringLiteral("2.0.0"));
    ASSERT_TRUE(install(package("other", {"b"}, "1.0.0")).success);
    EXPECT_TRUE(dotFolders(scenarios()).isEmpty());
    EXPECT_EQ(contentOf(scenarios() + "/a/SCENARIO.md"), definition("a", "2.0.0"));
}

TEST_F(ScenarioInstallerTest, AnInstallationRepairsWhatACrashLeftBehind) {
    // A crash between the two renames of "a", and one after "b" was swapped.
    writeFile(scenarios() + "/.scenario-backup-100/a/SCENARIO.md", definition("a", "1.0.0"));
    writeFile(scenarios() + "/.scenario-backup-100/b/SCENARIO.md", definition("b", "1.0.0"));
    writeFile(scenarios() + "/b/SCENARIO.md", definition("b", "2.0.0"));
    writeFile(scenarios() + "/.scenario-install-101/a/SCENARIO.md", definition("a", "2.0.0"));
    writeFile(scenarios() + "/.scenario-install-102/c/SCENARIO.md", definition("c", "2.0.0"));

    QStringList visible;
    for (const auto& s : velmora::ScenarioLoader::readDirectory(scenarios())) visible.append(s.id);
    EXPECT_EQ(visible, QStringList{"b"});

    ASSERT_TRUE(install(package("next", {"d"}, "1.0.0")).success);
    EXPECT_TRUE(dotFolders(scenarios()).isEmpty());
    EXPECT_EQ(contentOf(scenarios() + "/a/SCENARIO.md"), definition("a", "1.0.0"));
    EXPECT_EQ(contentOf(scenarios() + "/b/SCENARIO.md"), definition("b", "2.0.0"));
    EXPECT_FALSE(QFileInfo::exists(scenarios() + "/c"));
    EXPECT_TRUE(QFileInfo::exists(scenarios() + "/d/SCENARIO.md"));
}

TEST_F(ScenarioInstallerTest, ABackupWhoseScenarioCouldNotBeMovedBackIsKeptForTheNextRepair) {
    // A crash left "a" only in the backup; moving it back (the first rename) fails once.
    writeFile(scenarios() + "/.scenario-backup-100/a/SCENARIO.md", definition("a", "1.0.0"));
    writeFile(scenarios() + "/.scenario-install-101/a/SCENARIO.md", definition("a", "2.0.0"));
    testing_support::LogCapture log;
    ASSERT_TRUE(install(package("next", {"d"}, "1.0.0"),
                        std::make_shared<velmora_testing::FailingRename>(1))
                    .success);
    EXPECT_TRUE(log.contains(QStringLiteral("Cannot restore a: rename refused")));
    EXPECT_EQ(dotFolders(scenarios()), QStringList{".scenario-backup-100"});
    EXPECT_EQ(contentOf(scenarios() + "/.scenario-backup-100/a/SCENARIO.md"),
              definition("a", "1.0.0"));

    ASSERT_TRUE(install(package("later", {"e"}, "1.0.0")).success);
    EXPECT_TRUE(dotFolders(scenarios()).isEmpty());
    EXPECT_EQ(contentOf(scenarios() + "/a/SCENARIO.md"), definition("a", "1.0.0"));
}

// The id becomes a folder name; YAML's escapes can put any character into it.
TEST_F(ScenarioInstallerTest, AnIdThatCannotStandAsAFolderNameIsRefusedBeforeStaging) {
    ASSERT_TRUE(install(package("old", {"kept"}, "1.0.0")).success);
    const QStringList before = treeOf(scenarios());
    const struct {
        const char* yamlId;
        QString id;
    } rows[] = {
        {R"("a\nb")", QStringLiteral("a\nb")},
        {R"("a\rb")", QStringLiteral("a\rb")},
        {R"("a\x7fb")", QStringLiteral("a\x7f"
                                       "b")},
        {R"("../up")", QStringLiteral("../up")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.yamlId);
        writeFile(path("hostile/SCENARIO.md"),
                  "---\nid: " + QByteArray(row.yamlId) + "\nversion: 1.0.0\n---\nPrompt\n");
        const QString error = install(path("hostile")).error.value_or(QString());
        EXPECT_TRUE(error.startsWith(
            "安装失败: ScenarioInstallerException: Scenario id 不能作为安全目录名: " + row.id +
            " (at "))
            << error.toStdString();
        EXPECT_EQ(treeOf(scenarios()), before);
    }
}

// The scenarios folder's reader skips dot folders, and the installer keeps its own staging and
// backup folders there under dot names: such an id would install and never load.
TEST_F(ScenarioInstallerTest, AnIdThatBeginsWithADotIsRefusedBeforeStaging) {
    ASSERT_TRUE(install(package("old", {"kept"}, "1.0.0")).success);
    const QStringList before = treeOf(scenarios());
    for (const QByteArray id : {".hidden", ".scenario-install-1", ".scenario-backup-1"}) {
        SCOPED_TRACE(id.constData());
        writeFile(path("dotted/SCENARIO.md"), definition(id, "1.0.0"));
        writeFile(path("dotted/planted/notes.md"), "planted");
        const QString error = install(path("dotted")).error.value_or(QString());
        EXPECT_TRUE(error.startsWith(
            "安装失败: ScenarioInstallerException: Scenario id 不能作为安全目录名: " +
            QString::fromUtf8(id) + " (at "))
            << error.toStdString();
        EXPECT_EQ(treeOf(scenarios()), before);
    }
    // The next installation's repair finds nothing of theirs to move or remove.
    ASSERT_TRUE(install(package("next", {"d"}, "1.0.0")).success);
    EXPECT_FALSE(QFileInfo::exists(scenarios() + "/planted"));
    QStringList visible;
    for (const auto& s : velmora::ScenarioLoader::readDirectory(scenarios())) visible.append(s.id);
    visible.sort();
    EXPECT_EQ(visible, (QStringList{"d", "kept"}));
}

TEST_F(ScenarioInstallerTest, APackageThatDefinesAnIdTwiceIsRefusedBeforeStaging) {
    ASSERT_TRUE(install(package("old", {"twin"}, "1.0.0")).success);
    const QStringList before = treeOf(scenarios());
    writeFile(path("dup/one/SCENARIO.md"), definition("twin", "2.0.0"));
    writeFile(path("dup/two/SCENARIO.md"), definition(" twin ", "3.0.0"));
    const auto result = install(path("dup"));
    const QString error = result.error.value_or(QString());
    EXPECT_TRUE(
        error.startsWith("安装失败: ScenarioInstallerException: 包内 Scenario id 重复: twin "
                         "(at " +
                         path("dup/")))
        << error.toStdString();
    EXPECT_EQ(treeOf(scenarios()), before);
}

TEST_F(ScenarioInstallerTest, TwoInstallationsIntoOneDirectoryRunOneAfterTheOther) {
    const auto files = std::make_shared<RecordingRenames>();
    ASSERT_TRUE(install(package("old", {"a", "b"}, "1.0.0"), files).success);
    files->sources.clear();
    ScenarioInstaller first(scenarios(), ScenarioInstaller::Options{{}, files});
    ScenarioInstaller second(QDir(scenarios()).filePath("../scenarios"),
                             ScenarioInstaller::Options{{}, files});
    auto running = first.installFromDirectory(package("p2", {"a", "b"}, "2.0.0"));
    const auto later = runTask(second.installFromDirectory(package("p3", {"a", "b"}, "3.0.0")));
    const auto earlier = runTask(std::move(running));
    ASSERT_TRUE(earlier.success) << earlier.error.value_or(QString()).toStdString();
    ASSERT_TRUE(later.success) << later.error.value_or(QString()).toStdString();

    // Each installation renames a, its staged a, b and its staged b; none interleaves.
    ASSERT_EQ(files->sources.size(), 8);
    QStringList stagings;
    for (const QString& source : files->sources) {
        if (source.contains(QStringLiteral(".scenario-install-")))
            stagings.append(source.section(u'/', -2, -2));
    }
    ASSERT_EQ(stagings.size(), 4);
    EXPECT_EQ(stagings[0], stagings[1]);
    EXPECT_EQ(stagings[2], stagings[3]);
    EXPECT_NE(stagings[1], stagings[2]);
    EXPECT_EQ(contentOf(scenarios() + "/a/SCENARIO.md"), definition("a", "3.0.0"));
    EXPECT_EQ(contentOf(scenarios() + "/b/SCENARIO.md"), definition("b", "3.0.0"));
    EXPECT_TRUE(dotFolders(scenarios()).isEmpty());
}

// A UI file nested past the JSON reader's cap is a file that cannot be read: the installation goes
// on without it, as for any unreadable referenced file, and the inline "ui" map stays.
TEST_F(ScenarioInstallerTest, AUiFileNestedTooDeepIsSkippedAndThePackageStillInstalls) {
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    const QByteArray deepObject = "{\"screens\":" + deep + "}";
    struct Case {
        const char* name;
        QByteArray frontMatter;
        QByteArray file;
        std::optional<Json> ui;
    };
    const Case cases[] = {
        {"shallow_layout", "", R"({"screens":[]})", Json{{"screens", Json::array()}}},
        {"deep_layout", "", deepObject, std::nullopt},
        {"deep_named_file", "ui:\n  layoutPath: ui/layout.json\n", deepObject,
         Json{{"layoutPath", "ui/layout.json"}}},
    };
    for (const Case& c : cases) {
        const QString package = path(QStringLiteral("pkg_") + c.name);
        writeFile(package + "/s/SCENARIO.md",
                  "---\nid: s\nversion: 1.0.0\n" + c.frontMatter + "---\nPrompt\n");
        writeFile(package + "/s/ui/layout.json", c.file);
        const ScenarioInstallationResult result = install(package);
        ASSERT_TRUE(result.success) << c.name << ": " << result.error.value_or("").toStdString();
        ASSERT_EQ(result.scenarios.size(), 1) << c.name;
        EXPECT_EQ(result.scenarios[0].ui, c.ui) << c.name;
        const auto loaded = velmora::ScenarioLoader::readDirectory(scenarios());
        ASSERT_EQ(loaded.size(), 1) << c.name;
        EXPECT_EQ(loaded[0].ui, c.ui) << c.name;
    }
}

}  // namespace
