#include "velmora/core/scenario/scenario_loader.h"

#include <gtest/gtest.h>

#include <QFile>

#include "framework/core/errors.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"

namespace {

using testing_support::runTask;
using testing_support::writeFile;
using velmora::ScenarioLoader;

class ScenarioLoaderTest : public testing_support::TempDirTest {};

TEST_F(ScenarioLoaderTest, ReadsEveryDefinitionFileInAnyLetterCaseAndSkipsBrokenOnes) {
    writeFile(path("a/SCENARIO.md"), "---\nid: a\n---\nA");
    writeFile(path("b/deeper/scenario.MD"), "---\nid: b\n---\nB");
    writeFile(path("c/SCENARIO.md"), "no front matter");
    writeFile(path("d/SCENARIO.md"), "   \n");
    writeFile(path("e/scenario.json"), R"({"id": "json-only"})");
    writeFile(path("outside/SCENARIO.md"), "---\nid: linked\n---\n");
    writeFile(path("root/SCENARIO.md"), "---\nid: root\n---\n");
    ASSERT_TRUE(QFile::link(path("outside"), path("root/link")));

    testing_support::LogCapture log;
    const ScenarioLoader loader{};
    QStringList ids;
    for (const auto& s : runTask(loader.loadFromDirectory(path()))) ids.append(s.id);
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"a", "b", "linked", "root"}));
    EXPECT_TRUE(log.contains("Failed to load scenario file " + path("c/SCENARIO.md") +
                             ": Failed to load scenario file"));

    QStringList underRoot;
    for (const auto& s : runTask(loader.loadFromDirectory(path("root")))) underRoot.append(s.id);
    EXPECT_EQ(underRoot, QStringList{"root"});  // the link is not followed
    EXPECT_TRUE(runTask(loader.loadFromDirectory(path("missing"))).isEmpty());
}

TEST_F(ScenarioLoaderTest, SingleFilesGiveNoneWhenMissingOrBlankAndNameTheirFailure) {
    writeFile(path("blank.md"), "  \n ");
    writeFile(path("bad.md"), "plain");
    const ScenarioLoader loader{};
    EXPECT_FALSE(runTask(loader.loadFromFile(path("missing.md"))));
    EXPECT_FALSE(runTask(loader.loadFromFile(path("blank.md"))));
    try {
        runTask(loader.loadFromFile(path("bad.md")));
        FAIL() << "expected a failure";
    } catch (const framework::IoError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Failed to load scenario file " + path("bad.md") +
                      ": Invalid scenario markdown: missing frontmatter");
    }
}

}  // namespace
