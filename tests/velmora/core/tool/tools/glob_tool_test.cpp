#include "velmora/core/tool/tools/glob_tool.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "support/vfs_tool_context.h"
#include "velmora/core/vfs/vfs_context.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::writeFile;
using velmora::GlobTool;
using velmora::ToolContext;
using velmora::ToolExecutionResult;

const QString kEmptyTip = QString::fromUtf8(
    "💡 Tip: each glob segment matches exactly one path segment, and the LAST segment matches "
    "file names only — directories are never returned. To find files under a directory whose "
    "name contains a keyword, put the wildcard on a middle segment, e.g. `**/*keyword*/**/*`.");

class GlobToolTest : public testing_support::TempDirTest {
protected:
    QString root() const { return path("wd"); }
    ToolExecutionResult glob(Json params, ToolContext context = {},
                             std::optional<QString> directory = std::nullopt) {
        GlobTool tool(directory ? directory : std::optional<QString>(root()));
        return runTask(tool.execute(std::move(params), std::move(context)));
    }
    ToolContext vfsContext() const { return testing_support::vfsToolContext(root()); }
    void makeFiles(const QString& folder, int count) {
        for (int i = 1; i <= count; ++i)
            writeFile(root() + "/" + folder + QString("x%1.md").arg(i, 2, 10, QChar('0')), "");
    }
};

TEST(GlobToolParametersTest, NeedsAPatternText) {
    const GlobTool tool(std::nullopt);
    EXPECT_TRUE(tool.validateParameters(Json{{"pattern", ""}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"pattern", nullptr}}));
    EXPECT_FALSE(tool.validateParameters(Json::object()));
    EXPECT_THROW(tool.validateParameters(Json{{"pattern", 1}}), framework::JsonTypeError);
}

TEST_F(GlobToolTest, DoubleStarFindsRootFilesOnlyThroughTheVfsFallback) {
    writeFile(root() + "/a.md", "");
    writeFile(root() + "/docs/b.md", "");
    writeFile(root() + "/docs/c.txt", "");
    const ToolExecutionResult vfs = glob(Json{{"pattern", "**/*.md"}}, vfsContext());
    EXPECT_EQ(vfs.title(), "Glob search");
    EXPECT_EQ(vfs.output(),
              "Found 2 files matching pattern: **/*.md\nSearch path: workspace://\n\n"
              "workspace://a.md\nworkspace://docs/b.md");
    EXPECT_EQ(vfs.metadata().extra.dump(),
              Json({{"pattern", "**/*.md"},
                    {"virtualPath", "workspace://"},
                    {"matchCount", 2},
                    {"matches", {"workspace://a.md", "workspace://docs/b.md"}}})
                  .dump());

    const ToolExecutionResult plain = glob(Json{{"pattern", "**/*.md"}});
    EXPECT_EQ(plain.output(), "Found 1 file matching pattern: **/*.md\nSearch path: " + root() +
                                  "\n\n" + root() + "/docs/b.md");
    EXPECT_EQ(plain.metadata().extra["path"], Json(root()));
    EXPECT_EQ(glob(Json{{"pattern", "*.md"}}).metadata().extra["matches"],
              Json({root() + "/a.md"}));
    EXPECT_EQ(glob(Json{{"pattern", "*.txt"}, {"path", "docs"}}).metadata().extra["matches"],
              Json({root() + "/docs/c.txt"}));
}

TEST_F(GlobToolTest, NoMatchShowsASampleOfExistingFilesAndTheTip) {
    makeFiles("docs/", 30);
    const ToolExecutionResult folder = glob(Json{{"pattern", "docs"}});
    const QStringList lines = folder.output().split('\n');
    ASSERT_EQ(lines.size(), 15) << folder.output().toStdString();
    EXPECT_EQ(lines.mid(0, 5),
              (QStringList{"No files found matching pattern: docs", "", "Search path: " + root(),
                           "", "Files that exist under the search root (sample):"}));
    for (const QString& line : lines.mid(5, 8))
        EXPECT_TRUE(line.startsWith("  docs/x") && line.endsWith(".md")) << line.toStdString();
    EXPECT_EQ(lines.mid(13), (QStringList{"", kEmptyTip}));
    EXPECT_EQ(folder.metadata().extra["matchCount"], 0);

    EXPECT_EQ(glob(Json{{"pattern", "Docs/*.md"}}).metadata().extra["matchCount"], 0)
        << "letter case matters";
    EXPECT_EQ(glob(Json{{"pattern", "*"}, {"path", "missing"}}).output(),
              "No files found matching pattern: *\n\nSearch path: " + root() + "/missing\n\n" +
                  kEmptyTip);
    const ToolExecutionResult empty = glob(Json{{"pattern", ""}});
    EXPECT_EQ(empty.output(), "No files found matching pattern: (empty pattern)");
    EXPECT_EQ(empty.metadata().extra.dump(), Json({{"pattern", ""}, {"matchCount", 0}}).dump());
}

TEST_F(GlobToolTest, ManyMatchesAreListedInPartOrSummedUpByFolder) {
    makeFiles("one/", 21);
    const QString flat = glob(Json{{"pattern", "**/*.md"}}, vfsContext()).output();
    EXPECT_TRUE(
        flat.contains("Found 21 files matching pattern: **/*.md\nSearch path: "
                      "workspace://\n\nShowing first 20 files:\n\nworkspace://one/x01.md\n"));
    EXPECT_TRUE(flat.endsWith(
        "workspace://one/x20.md\n\n... and 1 more file\n💡 Tip: Use specific patterns to narrow "
        "down results (e.g., `**/*病程记录.md`)"))
        << flat.toStdString();

    makeFiles("two/", 10);
    makeFiles("three/", 5);
    const QString grouped = glob(Json{{"pattern", "**/*.md"}}, vfsContext()).output();
    EXPECT_EQ(grouped,
              "Found 36 files matching pattern: **/*.md\nSearch path: workspace://\n\n"
              "Files by directory:\n  one/ (21 files)\n  three/ (5 files)\n  two/ (10 files)\n\n"
              "Sample file from each directory:\n  workspace://one/x01.md\n"
              "  workspace://three/x01.md\n  workspace://two/x01.md\n\n"
              "💡 Tip: target one directory with `<directory>/**/*`; to match a DIRECTORY name put "
              "the wildcard on a middle segment, e.g. `**/*keyword*/**/*`.");

    makeFiles("", 5);
    const QString withRoot = glob(Json{{"pattern", "**/*.md"}}, vfsContext()).output();
    EXPECT_TRUE(
        withRoot.contains("Files by directory:\n  (search root) (5 files)\n  one/ (21 "
                          "files)\n"))
        << withRoot.toStdString();
    EXPECT_TRUE(withRoot.contains("Sample file from each directory:\n  workspace://x01.md\n"));
}

TEST_F(GlobToolTest, AnUnavailableVfsRootListsTheRootsThatExist) {
    ToolContext context = vfsContext();
    QDir().mkpath(path("shared"));
    context.vfsContext->registerExternalDir("docs", path("shared"), "", "Docs", false);
    const ToolExecutionResult result =
        glob(Json{{"pattern", "*.md"}, {"path", "external://nobody/"}}, context);
    EXPECT_EQ(result.title(), "Glob search");
    EXPECT_FALSE(result.isError());
    const QStringList lines = result.output().split('\n');
    ASSERT_EQ(lines.size(), 7) << result.output().toStdString();
    EXPECT_EQ(lines[2], "Search path: external://nobody/");
    EXPECT_TRUE(lines[3].startsWith("⚠️ Search root unavailable: VFSException: "));
    EXPECT_EQ(lines[5], "Available search roots: workspace://, temp://, external://docs/");
    EXPECT_EQ(lines[6],
              "💡 Tip: Only the roots listed above exist in this session. Search under "
              "workspace:// for user files.");
    EXPECT_EQ(result.metadata().extra["matches"], Json::array());
}

TEST_F(GlobToolTest, FailuresAreErrorResults) {
    QDir().mkpath(root());
    const struct {
        Json params;
        std::optional<QString> directory;
        const char* title;
        const char* outputStart;
    } cases[] = {
        {Json{{"pattern", "*"}, {"path", "workspace://docs"}}, root(), "VFS Not Initialized",
         "Virtual path requires VFS context: workspace://docs\nPlease initialize VFS"},
        {Json{{"pattern", "[a"}}, root(), "Search failed", "Glob search failed: "},
        {Json{{"pattern", "*"}}, QString(), "Search failed",
         "Glob search failed: VFSException: Access denied"},
        {Json{{"pattern", "*"}, {"path", "../"}}, root(), "Search failed",
         "Glob search failed: VFSException: Access denied"},
    };
    for (const auto& c : cases) {
        const ToolExecutionResult result = glob(c.params, {}, c.directory);
        EXPECT_EQ(result.title(), c.title) << framework::json::dump(c.params).toStdString();
        EXPECT_TRUE(result.output().startsWith(c.outputStart)) << result.output().toStdString();
        EXPECT_TRUE(result.isError());
    }
}

}  // namespace
