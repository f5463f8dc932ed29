#include "velmora/core/tool/tools/grep_tool.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "support/vfs_tool_context.h"
#include "velmora/core/permission/permission_gate.h"
#include "velmora/stores/permission_store.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::writeFile;
using velmora::GrepTool;
using velmora::ToolContext;
using velmora::ToolExecutionResult;

class GrepToolTest : public testing_support::TempDirTest {
protected:
    void SetUp() override { QDir().mkpath(root()); }
    QString root() const { return path("wd"); }
    ToolExecutionResult grep(Json params, ToolContext context = {},
                             std::optional<QString> directory = std::nullopt) {
        GrepTool tool(directory ? directory : std::optional<QString>(root()), gate);
        return runTask(tool.execute(std::move(params), std::move(context)));
    }

    velmora::PermissionStore store;
    std::shared_ptr<velmora::PermissionGate> gate =
        std::make_shared<velmora::PermissionGate>(&store);
};

TEST(GrepToolParametersTest, NeedsAPatternAndWholeNumbers) {
    const GrepTool tool(std::nullopt, nullptr);
    EXPECT_TRUE(tool.validateParameters(Json{{"pattern", "a"}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"pattern", ""}}));
    EXPECT_FALSE(tool.validateParameters(Json::object()));
    EXPECT_THROW(tool.validateParameters(Json{{"pattern", 1}}), framework::JsonTypeError);
    GrepTool running(QString("/nonexistent"), nullptr);
    for (const Json& params :
         {Json{{"pattern", "a"}, {"maxResults", 2.5}}, Json{{"pattern", "a"}, {"maxResults", "3"}},
          Json{{"pattern", "a"}, {"ignoreCase", 1}}})
        EXPECT_THROW(runTask(running.execute(params, {})), framework::JsonTypeError)
            << framework::json::dump(params).toStdString();
}

TEST_F(GrepToolTest, ReportsTrimmedLinesWithPathAndNumber) {
    writeFile(root() + "/docs/a.txt", "first\r\n    an error   \r\nlast ERROR\rno\n");
    const ToolExecutionResult result = grep(Json{{"pattern", "error"}});
    EXPECT_EQ(result.title(), "Grep search");
    EXPECT_EQ(result.output(), "docs/a.txt:2\n  an error");
    EXPECT_EQ(result.metadata().extra.dump(), Json({{"pattern", "error"},
                                                    {"path", root()},
                                                    {"filePattern", nullptr},
                                                    {"matchCount", 1},
                                                    {"fileCount", 1}})
                                                  .dump());
    const ToolExecutionResult folded = grep(Json{{"pattern", "error"}, {"ignoreCase", true}});
    EXPECT_EQ(folded.output(), "docs/a.txt:2\n  an error\ndocs/a.txt:3\n  last ERROR");

    const ToolExecutionResult none = grep(Json{{"pattern", "absent"}});
    EXPECT_EQ(none.output(), "No matches found for pattern: absent");
    EXPECT_EQ(none.metadata().extra.dump(),
              Json({{"pattern", "absent"}, {"matchCount", 0}}).dump());
    EXPECT_FALSE(none.isError());
}

TEST_F(GrepToolTest, MaxResultsCapsTheLinesAcrossFiles) {
    writeFile(root() + "/a.txt", "hit 1\nhit 2\nmiss");
    writeFile(root() + "/b.txt", "hit 1\nhit 2\nhit 3\nhit 4");
    const ToolExecutionResult result = grep(Json{{"pattern", "hit"}, {"maxResults", 3}});
    EXPECT_EQ(result.metadata().extra["matchCount"], 3);
    EXPECT_EQ(result.metadata().extra["fileCount"], 2);
    // Whichever file the listing gives first contributes all its lines up to the cap.
    const QString aFirst = "a.txt:1\n  hit 1\na.txt:2\n  hit 2\nb.txt:1\n  hit 1";
    const QString bFirst = "b.txt:1\n  hit 1\nb.txt:2\n  hit 2\nb.txt:3\n  hit 3";
    EXPECT_TRUE(result.output() == aFirst || result.output() == bFirst)
        << result.output().toStdString();
    for (const int cap : {0, -1})
        EXPECT_EQ(grep(Json{{"pattern", "hit"}, {"maxResults", cap}}).output(),
                  "No matches found for pattern: hit");
}

TEST_F(GrepToolTest, FilePatternsBinaryFilesAndUnreadableFilesNarrowTheSearch) {
    writeFile(root() + "/top.md", "key");
    writeFile(root() + "/sub/deep.md", "key");
    writeFile(root() + "/sub/image.png", QByteArray("\x89PNG\r\n\x1a\n\xff\xfe key", 14));
    writeFile(root() + "/.env", "key=1");
    const auto files = [this](const Json& params) {
        QStringList shown;
        for (const QString& line : grep(params).output().split('\n'))
            if (!line.startsWith("  ")) shown.append(line);
        shown.sort();
        return shown;
    };
    EXPECT_EQ(files(Json{{"pattern", "key"}}), (QStringList{"sub/deep.md:1", "top.md:1"}))
        << "the PNG does not decode and .env needs asking to read";
    EXPECT_EQ(files(Json{{"pattern", "key"}, {"filePattern", "*.md"}}), QStringList{"top.md:1"});
    EXPECT_EQ(files(Json{{"pattern", "key"}, {"filePattern", "**\\*.md"}}),
              QStringList{"sub/deep.md:1"});
}

TEST_F(GrepToolTest, VfsModeShowsVirtualPaths) {
    ToolContext context = testing_support::vfsToolContext(root());
    writeFile(root() + "/inbox/records/r.csv", "id,value\n1,42");
    const ToolExecutionResult result =
        grep(Json{{"pattern", "42"}, {"path", "workspace://inbox"}}, context);
    EXPECT_EQ(result.output(), "workspace://inbox/records/r.csv:2\n  1,42");
    EXPECT_EQ(result.metadata().extra["virtualPath"], "workspace://inbox");
    EXPECT_FALSE(result.metadata().extra.contains("path"));
    EXPECT_EQ(grep(Json{{"pattern", "42"}}, context).metadata().extra["virtualPath"],
              "workspace://");
}

TEST_F(GrepToolTest, ShownPathsAreRelativeToTheWorkingDirectory) {
    writeFile(path("elsewhere/x.txt"), "found");
    const ToolExecutionResult result =
        grep(Json{{"pattern", "found"}, {"path", "elsewhere"}}, {}, path(""));
    EXPECT_EQ(result.output(), "elsewhere/x.txt:1\n  found");
    GrepTool narrow(path("elsewhere"), gate);
    const ToolExecutionResult whole = runTask(
        narrow.execute(Json{{"pattern", "found"}, {"path", path("elsewhere")}}, ToolContext{}));
    EXPECT_EQ(whole.output(), "x.txt:1\n  found");
}

TEST_F(GrepToolTest, FailuresAreErrorResults) {
    const struct {
        Json params;
        const char* title;
        const char* outputStart;
    } cases[] = {
        {Json{{"pattern", "(["}}, "Invalid regex", "Invalid regular expression: "},
        {Json{{"pattern", "a"}, {"filePattern", "["}}, "Invalid regex",
         "Invalid regular expression: "},
        {Json{{"pattern", "a"}, {"path", "workspace://inbox"}}, "VFS Not Initialized",
         "Virtual path requires VFS context: workspace://inbox\nPlease initialize VFS"},
        {Json{{"pattern", "a"}, {"path", "../"}}, "Search failed",
         "Grep search failed: VFSException: Access denied"},
    };
    for (const auto& c : cases) {
        const ToolExecutionResult result = grep(c.params);
        EXPECT_EQ(result.title(), c.title) << framework::json::dump(c.params).toStdString();
        EXPECT_TRUE(result.output().startsWith(c.outputStart)) << result.output().toStdString();
        EXPECT_TRUE(result.isError());
    }
    EXPECT_EQ(grep(Json{{"pattern", "a"}}, {}, QString()).title(), "Search failed")
        << "no working directory refuses every root";
}

}  // namespace
