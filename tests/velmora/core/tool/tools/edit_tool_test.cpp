#include "velmora/core/tool/tools/edit_tool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "support/vfs_tool_context.h"
#include "velmora/core/permission/permission_gate.h"
#include "velmora/stores/permission_store.h"

namespace {

using framework::Json;
using testing_support::contentOf;
using testing_support::runTask;
using testing_support::writeFile;
using velmora::EditTool;
using velmora::ToolContext;
using velmora::ToolExecutionResult;

class EditToolTest : public testing_support::TempDirTest {
protected:
    void SetUp() override { writeFile(root() + "/features/notes.md", "a x a x a"); }
    QString root() const { return path("wd"); }
    ToolExecutionResult edit(const QString& file, const QString& oldText, const QString& newText,
                             ToolContext context = {}) {
        EditTool tool(root(), gate);
        return runTask(tool.execute(
            Json{{"filePath", file}, {"oldText", oldText}, {"newText", newText}}, context));
    }

    velmora::PermissionStore store;
    std::shared_ptr<velmora::PermissionGate> gate =
        std::make_shared<velmora::PermissionGate>(&store);
};

TEST(EditToolParametersTest, NeedsAPathAndAnOldText) {
    const EditTool tool(std::nullopt, nullptr);
    EXPECT_TRUE(
        tool.validateParameters(Json{{"filePath", "a"}, {"oldText", "x"}, {"newText", ""}}));
    EXPECT_FALSE(
        tool.validateParameters(Json{{"filePath", "a"}, {"oldText", ""}, {"newText", ""}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"filePath", "a"}, {"oldText", "x"}}));
    EXPECT_THROW(tool.validateParameters(Json{{"filePath", "a"}, {"oldText", 1}, {"newText", ""}}),
                 framework::JsonTypeError);
}

TEST_F(EditToolTest, ReplacesTheFirstOccurrenceOnly) {
    const ToolExecutionResult result = edit("features/notes.md", "x", "");
    EXPECT_EQ(result.title(), "notes.md");
    EXPECT_EQ(result.output(), "✅ File edited: features/notes.md");
    EXPECT_EQ(contentOf(root() + "/features/notes.md"), "a  a x a");
    EXPECT_EQ(result.metadata().extra["diff"], "--- Original\n- x\n+++ Modified\n+");
}

TEST_F(EditToolTest, FailuresLeaveTheFileAsItWas) {
    writeFile(root() + "/features/crlf.md", "a\r\nb");
    writeFile(root() + "/features/run.SH", "x");
    QDir().mkpath(root() + "/features/folder");
    const struct {
        const char* file;
        const char* oldText;
        const char* newText;
        const char* title;
    } cases[] = {
        {"features/notes.md", "x", "x", "Edit Failed"},
        {"features/notes.md", "z", "y", "Text Not Found"},
        {"features/crlf.md", "a\nb", "c", "Text Not Found"},
        {"features/folder", "x", "y", "Not A File"},
        {"features/missing.md", "x", "y", "File Not Found"},
        {"workspace://features/notes.md", "x", "y", "VFS Not Initialized"},
        {"features/run.SH", "x", "y", "Write Blocked"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(edit(c.file, c.oldText, c.newText).title(), c.title) << c.file << c.oldText;
    EXPECT_EQ(contentOf(root() + "/features/notes.md"), "a x a x a");
    EXPECT_EQ(edit("features/folder", "x", "y").output(),
              "Cannot edit a directory: features/folder\nGive the path of a file inside it.");
}

TEST_F(EditToolTest, VfsEditsReportChangesAndRefuseReadOnlyPlaces) {
    ToolContext context = testing_support::vfsToolContext(root());
    const ToolExecutionResult result = edit("workspace://features/notes.md", "x", "y", context);
    EXPECT_EQ(
        result.output(),
        "✅ File edited: workspace://features/notes.md\n  Changes: +1 additions, -1 deletions");
    EXPECT_EQ(result.metadata().extra["diffStats"]["additions"], 1);
    EXPECT_EQ(edit("workspace://inbox/none.md", "x", "y", context).title(), "Read-Only Path");
    EXPECT_EQ(edit("inbox/none.md", "x", "y", context).title(), "Read-Only Path");
}

TEST_F(EditToolTest, AsksToWriteAndObeysDenials) {
    writeFile(root() + "/a/credentials.json", "{\"k\": 1}");
    const ToolExecutionResult denied = edit("a/credentials.json", "1", "2");
    EXPECT_EQ(denied.title(), "Permission Denied");
    EXPECT_EQ(contentOf(root() + "/a/credentials.json"), "{\"k\": 1}");
    writeFile(root() + "/docs/a.md", "x");
    EXPECT_EQ(edit("docs/a.md", "x", "y").title(), "Permission Denied") << "no asker to confirm";
}

}  // namespace
