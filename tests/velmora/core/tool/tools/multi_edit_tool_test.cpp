#include "velmora/core/tool/tools/multi_edit_tool.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <vector>

#include "support/file_size_limit.h"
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
using velmora::MultiEditTool;
using velmora::ToolContext;
using velmora::ToolExecutionResult;

Json edit(const QString& path, const QString& oldText, const QString& newText) {
    return Json{{"filePath", path}, {"oldText", oldText}, {"newText", newText}};
}

class MultiEditToolTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        writeFile(root() + "/features/a.md", "alpha beta alpha");
        writeFile(root() + "/features/b.md", "one two");
        gate->setAsker(
            [this](velmora::PermissionRequest request) -> QCoro::Task<velmora::PermissionAnswer> {
                asked << request.category + " " + request.targets.join(",");
                co_return allow ? velmora::PermissionAnswer::allowOnce
                                : velmora::PermissionAnswer::deny;
            });
    }
    QString root() const { return path("wd"); }
    ToolExecutionResult multiedit(const std::vector<Json>& edits, ToolContext context = {},
                                  bool dryRun = false) {
        MultiEditTool tool(root(), gate);
        return runTask(tool.execute(Json{{"edits", edits}, {"dryRun", dryRun}}, context));
    }
    QDateTime modified(const QString& file) const {
        return QFileInfo(root() + "/" + file).lastModified();
    }

    velmora::PermissionStore store;
    std::shared_ptr<velmora::PermissionGate> gate =
        std::make_shared<velmora::PermissionGate>(&store);
    QStringList asked;
    bool allow = true;
};

TEST(MultiEditParametersTest, NeedsANonEmptyListOfCompleteEdits) {
    const MultiEditTool tool(std::nullopt, nullptr);
    EXPECT_TRUE(tool.validateParameters(Json{{"edits", {edit("a", "x", "")}}}));
    for (const Json& params :
         {Json::object(), Json{{"edits", Json::array()}}, Json{{"edits", {edit("", "x", "y")}}},
          Json{{"edits", {edit("a", "", "y")}}}, Json{{"edits", {1}}},
          Json{{"edits", {Json{{"filePath", "a"}, {"oldText", "x"}}}}},
          Json{{"edits", {Json{{"filePath", "a"}, {"oldText", "x"}, {"newText", nullptr}}}}}})
        EXPECT_FALSE(tool.validateParameters(params))
            << framework::json::dump(params).toStdString();
    EXPECT_THROW(tool.validateParameters(Json{{"edits", "x"}}), framework::JsonTypeError);
    EXPECT_THROW(
        tool.validateParameters(Json{{"edits", {Json{{"filePath", 1}, {"oldText", "x"}}}}}),
        framework::JsonTypeError);
    EXPECT_THROW(
        runTask(MultiEditTool(QString("/x"), nullptr)
                    .execute(Json{{"edits", {edit("a", "x", "")}}, {"dryRun", "yes"}}, {})),
        framework::JsonTypeError);
}

TEST_F(MultiEditToolTest, EditsOfOneFileWorkOnOneCopyAndRepeatsAreWarnedOf) {
    ToolContext context = testing_support::vfsToolContext(root());
    const ToolExecutionResult result = multiedit(
        {edit("workspace://features/a.md", "alpha", "A"), edit("features/./a.md", "beta", "B"),
         edit("workspace://features/b.md", "one", "1")},
        context);
    EXPECT_EQ(result.title(), "MultiEdit Completed");
    EXPECT_EQ(result.output(),
              "✅ Prepared: workspace://features/a.md\n"
              "⚠️ Warning: Old text appears 2 times, only first occurrence replaced\n"
              "✅ Prepared: features/./a.md\n"
              "✅ Prepared: workspace://features/b.md");
    EXPECT_EQ(contentOf(root() + "/features/a.md"), "A B alpha");
    EXPECT_EQ(contentOf(root() + "/features/b.md"), "1 two");
    EXPECT_EQ(result.metadata().extra.dump(),
              Json({{"edits_count", 3},
                    {"dry_run", false},
                    {"files_modified", {"workspace://features/a.md", "workspace://features/b.md"}}})
                  .dump());
    EXPECT_FALSE(result.isError());
}

TEST_F(MultiEditToolTest, AFailingEditWritesNothing) {
    const QString longText(60, u'x');
    const struct {
        Json failing;
        QString message;
    } cases[] = {
        {edit("features/a.md", "missing", "y"), "Old text not found in features/a.md: \"missing\""},
        {edit("features/a.md", longText, "y"),
         "Old text not found in features/a.md: \"" + QString(50, u'x') + "...\""},
        {edit("features/a.md", "alpha", "alpha"), "Old text not found in features/a.md: \"alpha\""},
        {edit("features/missing.md", "x", "y"), "File not found: features/missing.md"},
        {edit("features", "x", "y"), "File not found: features"},
    };
    const QDateTime before = modified("features/a.md");
    for (const auto& c : cases) {
        const ToolExecutionResult result = multiedit(
            {edit("features/b.md", "one", "1"), edit("features/a.md", "beta", "B"), c.failing});
        EXPECT_EQ(result.title(), "MultiEdit Failed");
        EXPECT_EQ(result.output(),
                  "Multi-edit failed: " + c.message + "\n\nChanges have been rolled back.");
        EXPECT_EQ(result.metadata().extra["error"], Json(c.message));
        EXPECT_FALSE(result.isError()) << "a plain result carrying the message";
    }
    EXPECT_EQ(contentOf(root() + "/features/a.md"), "alpha beta alpha");
    EXPECT_EQ(contentOf(root() + "/features/b.md"), "one two");
    EXPECT_EQ(modified("features/a.md"), before);
}

TEST_F(MultiEditToolTest, ADryRunValidatesWithoutWritingOrAsking) {
    writeFile(root() + "/docs/c.md", "draft");
    const QDateTime before = modified("docs/c.md");
    const ToolExecutionResult result = multiedit(
        {edit("features/a.md", "beta", "B"), edit("docs/c.md", "draft", "final")}, {}, true);
    EXPECT_EQ(result.output(),
              "Dry-run completed:\n✅ Prepared: features/a.md\n✅ Prepared: docs/c.md\n\nNo files "
              "were modified.");
    EXPECT_EQ(result.metadata().extra["dry_run"], true);
    EXPECT_EQ(contentOf(root() + "/docs/c.md"), "draft");
    EXPECT_EQ(modified("docs/c.md"), before);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(MultiEditToolTest, ReadOnlyPlacesAreRefusedBeforeAnyFileIsRead) {
    ToolContext context = testing_support::vfsToolContext(root());
    writeFile(root() + "/inbox/a.txt", "x");
    for (const QString& inbox : {QString("workspace://inbox/a.txt"), QString("inbox/a.txt")}) {
        const ToolExecutionResult result =
            multiedit({edit(inbox, "x", "y"), edit("features/a.md", "beta", "B")}, context);
        EXPECT_EQ(result.output(), "Multi-edit failed: Cannot edit read-only path: " + inbox +
                                       "\n\nChanges have been rolled back.");
    }
    EXPECT_EQ(contentOf(root() + "/inbox/a.txt"), "x");
    EXPECT_EQ(contentOf(root() + "/features/a.md"), "alpha beta alpha");
}

TEST_F(MultiEditToolTest, WritesAreAskedForOnceAndRefusedWhole) {
    writeFile(root() + "/docs/x.md", "x");
    writeFile(root() + "/docs/y.md", "y");
    const std::vector<Json> edits = {edit("docs/x.md", "x", "X"),
                                     edit("features/a.md", "beta", "B"),
                                     edit("docs/y.md", "y", "Y")};
    allow = false;
    const ToolExecutionResult refused = multiedit(edits);
    EXPECT_EQ(refused.title(), "Permission Denied");
    EXPECT_EQ(refused.output(),
              "Permission denied: the user did not allow write of docs/x.md, docs/y.md.");
    EXPECT_EQ(asked, QStringList{"write docs/x.md,docs/y.md"});
    EXPECT_EQ(contentOf(root() + "/features/a.md"), "alpha beta alpha");

    allow = true;
    EXPECT_EQ(multiedit(edits).title(), "MultiEdit Completed");
    EXPECT_EQ(contentOf(root() + "/docs/y.md"), "Y");

    asked.clear();
    writeFile(root() + "/a/credentials.json", "{\"k\": 1}");
    writeFile(root() + "/features/run.sh", "ls");
    EXPECT_EQ(
        multiedit({edit("docs/x.md", "X", "x"), edit("a/credentials.json", "1", "2")}).title(),
        "Permission Denied");
    EXPECT_TRUE(asked.isEmpty()) << "a denied file refuses the call without asking";
    const ToolExecutionResult script = multiedit({edit("features/run.sh", "ls", "rm")});
    EXPECT_EQ(script.title(), "Write Blocked");
    EXPECT_EQ(contentOf(root() + "/features/run.sh"), "ls");
    EXPECT_EQ(contentOf(root() + "/docs/x.md"), "X");
}

TEST_F(MultiEditToolTest, AFailedWriteRestoresOnlyTheFilesThisCallWrote) {
    writeFile(root() + "/features/c.md", "three");
    const QDateTime untouched = modified("features/c.md");
    ToolExecutionResult result("", "");
    {
        testing_support::FileSizeLimit limit(4096);
        if (!limit.active) GTEST_SKIP() << "no file size limit on this platform";
        result = multiedit({edit("features/a.md", "beta", "B"),
                            edit("features/b.md", "one", QString(8192, u'1')),
                            edit("features/c.md", "three", "3")});
    }
    EXPECT_EQ(result.title(), "MultiEdit Failed");
    EXPECT_TRUE(result.output().startsWith("Multi-edit failed: Cannot write "))
        << result.output().toStdString();
    EXPECT_FALSE(result.output().contains("rolled back"));
    EXPECT_EQ(contentOf(root() + "/features/a.md"), "alpha beta alpha") << "written, then restored";
    EXPECT_EQ(contentOf(root() + "/features/b.md"), "one two");
    EXPECT_EQ(contentOf(root() + "/features/c.md"), "three");
    EXPECT_EQ(modified("features/c.md"), untouched) << "a file not yet written is not rewritten";
}

TEST_F(MultiEditToolTest, TraditionalModeJoinsVirtualPathsOntoTheWorkingDirectory) {
    const ToolExecutionResult result =
        multiedit({edit("workspace://features/a.md", "beta", "B"),
                   edit("external://docs/features/b.md", "two", "2")});
    EXPECT_EQ(result.title(), "MultiEdit Completed") << result.output().toStdString();
    EXPECT_EQ(contentOf(root() + "/features/a.md"), "alpha B alpha");
    EXPECT_EQ(contentOf(root() + "/features/b.md"), "one 2");
    EXPECT_FALSE(result.metadata().extra.contains("files_modified"));
    EXPECT_EQ(multiedit({edit("temp://", "x", "y")}).output(),
              "Multi-edit failed: File not found: temp://\n\nChanges have been rolled back.");
}

}  // namespace
