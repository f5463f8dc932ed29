#include "velmora/core/tool/tools/write_tool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/file_size_limit.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "support/vfs_tool_context.h"
#include "velmora/core/permission/permission_gate.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/stores/permission_store.h"

namespace {

using framework::Json;
using testing_support::contentOf;
using testing_support::runTask;
using testing_support::writeFile;
using velmora::ToolContext;
using velmora::ToolExecutionResult;
using velmora::WriteTool;

class WriteToolTest : public testing_support::TempDirTest {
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
    ToolExecutionResult write(const Json& params, ToolContext context = {},
                              std::optional<QString> directory = std::nullopt) {
        WriteTool tool(directory ? directory : std::optional<QString>(root()), gate);
        return runTask(tool.execute(params, std::move(context)));
    }
    ToolContext vfsContext() const { return testing_support::vfsToolContext(root()); }

    velmora::PermissionStore store;
    std::shared_ptr<velmora::PermissionGate> gate =
        std::make_shared<velmora::PermissionGate>(&store);
    QStringList asked;
    bool allow = true;
};

TEST(WriteToolParametersTest, ValidatesPathContentAndRaw) {
    const WriteTool tool(std::nullopt, nullptr);
    EXPECT_TRUE(tool.validateParameters(Json{{"filePath", "a"}, {"content", ""}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"filePath", ""}, {"content", "x"}}));
    EXPECT_THROW(tool.validateParameters(Json{{"filePath", "a"}, {"content", 1}}),
                 framework::JsonTypeError);
    EXPECT_TRUE(tool.validateParameters(Json{{"raw", "{\"filePath\": \"a\", \"content\": \"x"}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"raw", "{\"filePath\": \"a\"}"}}));
}

TEST(WriteToolRawTest, DecodesJsonStringsAndRefusesACutOffContent) {
    const QString raw = R"({"filePath": "a.md", "content": "x\\ny\n\"q\" \u00e9"})";
    EXPECT_EQ(WriteTool::rawString(raw, "content"), QString::fromUtf8("x\\ny\n\"q\" \xc3\xa9"));
    EXPECT_EQ(WriteTool::rawString(raw, "filePath"), "a.md");
    EXPECT_EQ(WriteTool::rawString(R"({"filePath": "a.md", "content": "cut \"off)", "content"),
              std::nullopt);
}

TEST_F(WriteToolTest, TraditionalWritesGoBelowArtifactsAndReportDiffs) {
    const ToolExecutionResult created = write(Json{{"filePath", "report.md"}, {"content", ""}});
    EXPECT_EQ(created.output(), "✅ File written: artifacts/report.md (0.00KB)");
    EXPECT_EQ(created.metadata().extra["isNewFile"], true);
    EXPECT_EQ(contentOf(root() + "/artifacts/report.md"), "");
    EXPECT_EQ(asked, QStringList{"create artifacts/report.md"});

    const ToolExecutionResult changed =
        write(Json{{"filePath", "report.md"}, {"content", "a\nb\n"}});
    EXPECT_EQ(changed.output(),
              "✅ File written: artifacts/report.md (0.00KB)\n  Changes: +2 additions, -0 "
              "deletions")
        << changed.output().toStdString();
    EXPECT_EQ(changed.metadata().extra["isNewFile"], false);
    const ToolExecutionResult same = write(Json{{"filePath", "report.md"}, {"content", "a\nb\n"}});
    EXPECT_TRUE(same.metadata().extra["diff"].is_null());
    EXPECT_EQ(asked.last(), "write artifacts/report.md");

    write(Json{{"filePath", "exports/t.csv"}, {"content", "1"}});
    EXPECT_EQ(contentOf(root() + "/exports/t.csv"), "1");
    const ToolExecutionResult input = write(Json{{"filePath", "inbox/a.txt"}, {"content", "2"}});
    EXPECT_EQ(contentOf(root() + "/artifacts/a.txt"), "2");
    EXPECT_FALSE(QFileInfo::exists(root() + "/inbox/a.txt"));
    EXPECT_TRUE(input.output().startsWith("✅ File written: artifacts/a.txt ("));

    // The answer names where the file landed, not the path as the model wrote it.
    QDir().mkpath(root() + "/outside");
    const ToolExecutionResult climbing =
        write(Json{{"filePath", "../outside/n.txt"}, {"content", "3"}});
    EXPECT_EQ(contentOf(root() + "/outside/n.txt"), "3");
    EXPECT_TRUE(climbing.output().startsWith("✅ File written: outside/n.txt ("))
        << climbing.output().toStdString();
    EXPECT_EQ(climbing.metadata().extra["filePath"], "outside/n.txt");
}

TEST_F(WriteToolTest, WithoutAWorkingDirectoryEveryPathIsRefused) {
    const ToolExecutionResult result =
        write(Json{{"filePath", "a.md"}, {"content", "X"}}, {}, QString());
    EXPECT_EQ(result.title(), "Write Failed");
    EXPECT_TRUE(result.output().contains("Access denied")) << result.output().toStdString();
}

TEST_F(WriteToolTest, VfsWritesRedirectPlainPathsAndObeyThePolicy) {
    ToolContext context = vfsContext();
    const ToolExecutionResult notes =
        write(Json{{"filePath", "notes/x.md"}, {"content", "n"}}, context);
    EXPECT_EQ(notes.output(), "✅ File written: workspace://artifacts/notes/x.md (0.00KB)");
    EXPECT_EQ(contentOf(root() + "/artifacts/notes/x.md"), "n");
    write(Json{{"filePath", "../x.md"}, {"content", "u"}}, context);
    EXPECT_EQ(contentOf(root() + "/artifacts/_/x.md"), "u");

    const ToolExecutionResult script =
        write(Json{{"filePath", "workspace://artifacts/run.SH"}, {"content", "ls"}}, context);
    EXPECT_EQ(script.title(), "Write Blocked");
    EXPECT_EQ(script.output(),
              "Cannot write workspace://artifacts/run.SH: files with the "
              "extension .sh are not allowed in the workspace.");
    const ToolExecutionResult huge =
        write(Json{{"filePath", "big.txt"}, {"content", QString(52428801, u'a')}});
    EXPECT_EQ(huge.output(),
              "Cannot write big.txt: 52428801 bytes exceed the workspace limit of "
              "52428800 bytes.");
    EXPECT_FALSE(QFileInfo::exists(root() + "/artifacts/big.txt"));

    const ToolExecutionResult raw =
        write(Json{{"raw", R"({"filePath": "a.md", "content": "cut \"off)"}}, context);
    EXPECT_EQ(raw.title(), "Parse Failed");
    EXPECT_FALSE(QFileInfo::exists(root() + "/artifacts/a.md"));
}

TEST_F(WriteToolTest, PermissionRulesAreAskedBeforeTheFileIsTouched) {
    allow = false;
    writeFile(root() + "/artifacts/a/credentials.json", "{}");
    const ToolExecutionResult secret =
        write(Json{{"filePath", "artifacts/a/credentials.json"}, {"content", "{}"}});
    EXPECT_EQ(secret.title(), "Permission Denied");
    EXPECT_TRUE(asked.isEmpty()) << "a denied target is not asked";
    const ToolExecutionResult refused = write(Json{{"filePath", "a.md"}, {"content", "x"}});
    EXPECT_EQ(refused.output(),
              "Permission denied: the user did not allow create of artifacts/a.md.");
    EXPECT_FALSE(QFileInfo::exists(root() + "/artifacts/a.md"));
}

TEST_F(WriteToolTest, AFailedWriteKeepsTheOldFileWhole) {
    writeFile(root() + "/artifacts/keep.md", "old");
    {
        // As on a full disk, the new text cannot be written out.
        testing_support::FileSizeLimit limit(1024);
        if (limit.active) {
            const ToolExecutionResult full =
                write(Json{{"filePath", "keep.md"}, {"content", QString(4096, u'n')}});
            EXPECT_EQ(full.title(), "Write Failed");
        }
    }
    EXPECT_EQ(contentOf(root() + "/artifacts/keep.md"), "old");
    QFile::setPermissions(root() + "/artifacts", QFile::ReadOwner | QFile::ExeOwner);
    const ToolExecutionResult failed = write(Json{{"filePath", "keep.md"}, {"content", "new"}});
    QFile::setPermissions(root() + "/artifacts",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Rights that ignore folder permissions (root) let that write through.
    if (QFileInfo(root() + "/artifacts").isWritable() && failed.title() != "Write Failed") return;
    EXPECT_EQ(failed.title(), "Write Failed");
    EXPECT_EQ(contentOf(root() + "/artifacts/keep.md"), "old");
}

TEST_F(WriteToolTest, FootnotesGetASidecar) {
    write(Json{{"filePath", "cited.md"},
               {"content",
                "Claim[^1]\n\n## 数据来源\n[^1]: `workspace://inbox/a.csv` | L1-2 | excerpt\n"}});
    const QByteArray sidecar = contentOf(root() + "/artifacts/cited.md.citation_meta.json");
    EXPECT_TRUE(sidecar.startsWith("{\"citationCount\":1,\"citations\":[{\"index\":1"))
        << sidecar.toStdString();
    write(Json{{"filePath", "plain.md"}, {"content", "no notes"}});
    EXPECT_FALSE(QFileInfo::exists(root() + "/artifacts/plain.md.citation_meta.json"));
}

}  // namespace
