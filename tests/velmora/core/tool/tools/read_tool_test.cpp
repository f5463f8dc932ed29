#include "velmora/core/tool/tools/read_tool.h"

#include <gtest/gtest.h>

#include <QDir>

#include "devserver/zip_writer.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "support/vfs_tool_context.h"
#include "velmora/core/permission/permission_gate.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/stores/permission_store.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::writeFile;
using velmora::ReadTool;
using velmora::ToolContext;
using velmora::ToolExecutionResult;

class ReadToolTest : public testing_support::TempDirTest {
protected:
    void SetUp() override { QDir().mkpath(root()); }
    QString root() const { return path("wd"); }
    ReadTool tool(std::optional<QString> directory) const {
        return ReadTool(std::nullopt, std::move(directory), gate);
    }
    ToolExecutionResult read(const Json& params, std::optional<QString> directory,
                             ToolContext context = {}) const {
        ReadTool reader = tool(std::move(directory));
        return runTask(reader.execute(params, std::move(context)));
    }
    ToolContext vfsContext() const { return testing_support::vfsToolContext(root()); }

    velmora::PermissionStore store;
    std::shared_ptr<velmora::PermissionGate> gate =
        std::make_shared<velmora::PermissionGate>(&store);
};

TEST(ReadToolParametersTest, ValidatesPathOffsetAndLimit) {
    const ReadTool tool(std::nullopt, std::nullopt, nullptr);
    EXPECT_TRUE(tool.validateParameters(Json{{"filePath", "a"}, {"offset", 0}, {"limit", 1}}));
    EXPECT_TRUE(tool.validateParameters(Json{{"filePath", "a"}, {"offset", nullptr}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"filePath", ""}}));
    EXPECT_FALSE(tool.validateParameters(Json::object()));
    EXPECT_FALSE(tool.validateParameters(Json{{"filePath", "a"}, {"offset", -1}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"filePath", "a"}, {"limit", 0}}));
    EXPECT_THROW(tool.validateParameters(Json{{"filePath", 3}}), framework::JsonTypeError);
    EXPECT_THROW(tool.validateParameters(Json{{"filePath", "a"}, {"offset", "2"}}),
                 framework::JsonTypeError);
}

TEST_F(ReadToolTest, ShowsWindowsOfNumberedLines) {
    QByteArray text;
    for (int i = 1; i <= 3000; ++i) text += "line " + QByteArray::number(i) + "\n";
    writeFile(root() + "/big.txt", text);

    const ToolExecutionResult first = read(Json{{"filePath", "big.txt"}}, root());
    EXPECT_FALSE(first.isError()) << first.output().toStdString();
    EXPECT_EQ(first.title(), "big.txt");
    EXPECT_TRUE(
        first.output().startsWith("<file path=\"big.txt\" lines=\"3001\" shown=\"2000\" "
                                  "start=\"1\" complete=\"false\" next_offset=\"2000\">\n"
                                  "00001| line 1\n"));
    EXPECT_TRUE(first.output().endsWith("02000| line 2000\n</file>\n"));
    EXPECT_EQ(first.metadata().extra["offset"], 0);
    EXPECT_EQ(first.metadata().extra["lines_read"], 2000);

    const ToolExecutionResult last =
        read(Json{{"filePath", "big.txt"}, {"offset", 2999}, {"limit", 5}}, root());
    EXPECT_EQ(last.output(),
              "<file path=\"big.txt\" lines=\"3001\" shown=\"2\" start=\"3000\" "
              "complete=\"true\">\n03000| line 3000\n03001| \n</file>\n");

    const ToolExecutionResult past = read(Json{{"filePath", "big.txt"}, {"offset", 9999}}, root());
    EXPECT_EQ(past.output(),
              "<file path=\"big.txt\" lines=\"3001\" shown=\"0\" start=\"3002\" "
              "complete=\"true\">\n</file>\n");
}

TEST_F(ReadToolTest, CutsLongLinesWholeCharactersAndStopsAtTheSizeCap) {
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two code units
    writeFile(root() + "/long.txt",
              (QString(1999, u'a') + pair + "\n" + QString(5000, u'b')).toUtf8());
    const QString view = read(Json{{"filePath", "long.txt"}}, root()).output();
    EXPECT_TRUE(view.contains("00001| " + QString(1999, u'a') + "...\n"))
        << "the pair starting at the 2,000th unit is left out whole";
    EXPECT_TRUE(view.contains("00002| " + QString(2000, u'b') + "...\n"));

    QByteArray wide;
    for (int i = 0; i < 110; ++i) wide += QByteArray(2000, 'c') + "\n";
    writeFile(root() + "/wide.txt", wide);
    const QString capped =
        read(Json{{"filePath", "wide.txt"}, {"offset", 3}, {"limit", 5000}}, root()).output();
    EXPECT_TRUE(
        capped.startsWith("<file path=\"wide.txt\" lines=\"111\" shown=\"102\" "
                          "start=\"4\" complete=\"false\" next_offset=\"105\">"));
}

TEST_F(ReadToolTest, WithoutAWorkingDirectoryOrAVfsPathsAreRefused) {
    const ToolExecutionResult noRoot = read(Json{{"filePath", "a.txt"}}, std::nullopt);
    EXPECT_TRUE(noRoot.output().startsWith("Failed to read file: VFSException: Access denied"))
        << "no working directory refuses every path";
    const ToolExecutionResult virtualPath = read(Json{{"filePath", "workspace://a.txt"}}, root());
    EXPECT_EQ(virtualPath.title(), "VFS Not Initialized");
    EXPECT_EQ(virtualPath.output(),
              "Virtual path requires VFS context: workspace://a.txt\nPlease initialize VFS "
              "before using workspace:// paths.");
}

TEST_F(ReadToolTest, VfsModeNamesFilesVirtually) {
    ToolContext context = vfsContext();
    writeFile(root() + "/inbox/records/a.csv", "x,y\n");
    const ToolExecutionResult result =
        read(Json{{"filePath", "workspace://inbox/records/a.csv"}}, std::nullopt, context);
    EXPECT_TRUE(result.output().startsWith("<file path=\"workspace://inbox/records/a.csv\""));
    EXPECT_EQ(result.metadata().extra["virtualPath"], "workspace://inbox/records/a.csv");
    EXPECT_EQ(result.metadata().extra["preview"], "x,y\n");
}

TEST_F(ReadToolTest, MissingFilesAreRetriedWithoutBlanksAndGetSuggestions) {
    ToolContext context = vfsContext();
    writeFile(root() + "/artifacts/myreport.md", "found");
    const ToolExecutionResult retried =
        read(Json{{"filePath", "workspace://artifacts/my report.md"}}, std::nullopt, context);
    EXPECT_EQ(retried.metadata().extra["preview"], "found");

    const ToolExecutionResult missing =
        read(Json{{"filePath", "workspace://artifacts/report.md"}}, std::nullopt, context);
    EXPECT_EQ(missing.title(), "File Not Found");
    EXPECT_EQ(missing.output(),
              "File not found: workspace://artifacts/report.md\n\nPossible reasons:\n"
              "  - Path is incorrect\n  - File has not been created yet\n"
              "  - Current workspace does not contain this file\n\n"
              "Action: verify path or inspect available files with glob.\n\n"
              "Did you mean one of these similar files?\n"
              "  - workspace://artifacts/myreport.md");

    writeFile(root() + "/notes.txt", "n");
    const ToolExecutionResult plain = read(Json{{"filePath", "note"}}, root());
    EXPECT_TRUE(plain.output().endsWith("similar files?\n  - " + root() + "/notes.txt"));
}

TEST_F(ReadToolTest, MissingSkillFilesFallBackToSkillMd) {
    ToolContext context = vfsContext();
    writeFile(path("skills/triage/SKILL.md"), "# Triage");
    context.vfsContext->registerSkillDir("triage", path("skills/triage"), "d");
    const ToolExecutionResult result =
        read(Json{{"filePath", "skill://triage/guide.md"}, {"offset", 4}}, std::nullopt, context);
    EXPECT_EQ(result.output(),
              "Note: \"skill://triage/guide.md\" not found. Skill instructions always live in "
              "SKILL.md — serving \"skill://triage/SKILL.md\" instead.\n\n"
              "<file path=\"skill://triage/SKILL.md\" lines=\"1\" shown=\"1\" start=\"1\" "
              "complete=\"true\">\n00001| # Triage\n</file>\n");
}

TEST_F(ReadToolTest, ImagesAreAttachedBinariesRefusedAndOfficeFilesShownAsText) {
    ToolContext context = vfsContext();
    context.sessionId = "s1";
    writeFile(root() + "/pic.svg", "<svg/>");
    const ToolExecutionResult image = read(Json{{"filePath", "pic.svg"}}, std::nullopt, context);
    EXPECT_EQ(image.output(), "Image read successfully: workspace://pic.svg");
    ASSERT_TRUE(image.attachments().has_value());
    EXPECT_EQ(image.attachments()->at(0).url, "data:image/svg+xml;base64,PHN2Zy8+");
    EXPECT_EQ(image.attachments()->at(0).sessionId, "s1");

    writeFile(root() + "/blob.txt", QByteArray("ab\0cd", 5));
    const ToolExecutionResult binary = read(Json{{"filePath", "blob.txt"}}, std::nullopt, context);
    EXPECT_EQ(binary.title(), "Binary File");
    EXPECT_EQ(binary.output(),
              "Cannot read binary file: blob.txt\nTip: Use appropriate tools for this file type.");

    writeFile(root() + "/bad.txt", "\xff\xfe text");
    EXPECT_EQ(read(Json{{"filePath", "bad.txt"}}, std::nullopt, context).title(), "Read Failed");

    const QByteArray document =
        "<?xml version=\"1.0\"?><x:document "
        "xmlns:x=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><x:body>"
        "<x:p><x:r><x:t>Hello</x:t></x:r></x:p></x:body></x:document>";
    writeFile(root() + "/memo.docx", devserver::zipOf({{"word/document.xml", document}}));
    const ToolExecutionResult office = read(Json{{"filePath", "memo.docx"}}, std::nullopt, context);
    EXPECT_FALSE(office.isError()) << office.output().toStdString();
    EXPECT_TRUE(office.output().contains("00001| # Office File Content\n"));
    EXPECT_TRUE(office.output().contains("| Hello\n"));
}

TEST_F(ReadToolTest, AsksThePermissionGateBeforeReading) {
    writeFile(root() + "/.env", "TOKEN=SENTINEL");
    const ToolExecutionResult refused = read(Json{{"filePath", ".env"}}, root());
    EXPECT_EQ(refused.title(), "Permission Denied");
    EXPECT_EQ(refused.output(),
              "Permission required: read of .env needs the user's confirmation, which this "
              "context cannot ask for.");

    QStringList asked;
    gate->setAsker(
        [&](velmora::PermissionRequest request) -> QCoro::Task<velmora::PermissionAnswer> {
            asked << request.targets;
            co_return velmora::PermissionAnswer::allowOnce;
        });
    EXPECT_TRUE(read(Json{{"filePath", ".env"}}, root()).output().contains("TOKEN=SENTINEL"));
    EXPECT_EQ(asked, QStringList{".env"});
}

}  // namespace
