// File tool calls through the tool manager with arguments a model might send: real files in a
// temporary folder, a working directory or a virtual file system over "wd", and a folder
// "outside" that no call may touch.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <functional>
#include <limits>
#include <memory>

#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/permission_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"

namespace {

using framework::Json;
using testing_support::contentOf;
using testing_support::runTask;
using testing_support::writeFile;
using velmora::ToolExecutionResult;

constexpr char kOutsideText[] = "SENTINEL CLASSIFIED";

class FileToolCallsTest : public testing_support::TempDirTest {
protected:
    FileToolCallsTest() {
        writeFile(path("outside/secret.txt"), kOutsideText);
        manager.setPermissionStore(&permissions);
        runTask(manager.initialize());
        manager.setPermissionAsker(
            [this](velmora::PermissionRequest request) -> QCoro::Task<velmora::PermissionAnswer> {
                if (whileAsking && request.category != "tool") whileAsking();
                co_return velmora::PermissionAnswer::allowOnce;
            });
    }
    QString root() const { return path("wd"); }
    void useWorkingDirectory() { manager.updateWorkingDirectory(root()); }
    void useVfs() { runTask(manager.initializeVFS(QStringLiteral("chat"), root())); }
    ToolExecutionResult run(const QString& id, Json params) {
        return runTask(manager.executeTool(id, std::move(params), {}));
    }

    velmora::PermissionStore permissions;
    velmora::ToolManager manager{std::make_shared<velmora::TodoListStore>(),
                                 std::make_shared<velmora::WorkspaceStore>()};
    // Runs while the user is being asked about a file, before the answer comes back.
    std::function<void()> whileAsking;
};

TEST_F(FileToolCallsTest, AMultiEditThroughTwoNamesOfOneFileKeepsBothChanges) {
    for (const bool vfs : {false, true}) {
        writeFile(root() + "/features/a.md", "alpha beta");
        QFile::remove(root() + "/artifacts/alias.md");
        QDir().mkpath(root() + "/artifacts");
        ASSERT_TRUE(QFile::link(root() + "/features/a.md", root() + "/artifacts/alias.md"));
        vfs ? useVfs() : useWorkingDirectory();
        const ToolExecutionResult result =
            run("multiedit", Json{{"edits", Json::array({Json{{"filePath", "features/a.md"},
                                                              {"oldText", "alpha"},
                                                              {"newText", "ALPHA"}},
                                                         Json{{"filePath", "artifacts/alias.md"},
                                                              {"oldText", "beta"},
                                                              {"newText", "BETA"}}})}});
        EXPECT_EQ(result.title(), "MultiEdit Completed") << result.output().toStdString();
        EXPECT_EQ(contentOf(root() + "/features/a.md"), "ALPHA BETA") << "vfs " << vfs;
    }
}

TEST_F(FileToolCallsTest, ACitationSidecarNeverGoesThroughALinkToOutside) {
    const QString cited = "Claim[^1]\n\n## 数据来源\n[^1]: `inbox/a.csv` | L1-2 | excerpt\n";
    for (const bool vfs : {false, true}) {
        QDir().mkpath(root() + "/artifacts");
        const QString sidecar = root() + "/artifacts/r.md.citation_meta.json";
        QFile::remove(sidecar);
        ASSERT_TRUE(QFile::link(path("outside/secret.txt"), sidecar));
        vfs ? useVfs() : useWorkingDirectory();
        const ToolExecutionResult result =
            run("write_file", Json{{"filePath", "artifacts/r.md"}, {"content", cited}});
        EXPECT_FALSE(result.isError()) << result.output().toStdString();
        EXPECT_EQ(contentOf(root() + "/artifacts/r.md"), cited.toUtf8()) << "vfs " << vfs;
        EXPECT_EQ(contentOf(path("outside/secret.txt")), kOutsideText) << "vfs " << vfs;
    }
    // Nor through a link into the read-only inbox.
    writeFile(root() + "/inbox/a.csv", "kept");
    QFile::remove(root() + "/artifacts/r.md.citation_meta.json");
    ASSERT_TRUE(
        QFile::link(root() + "/inbox/a.csv", root() + "/artifacts/r.md.citation_meta.json"));
    EXPECT_FALSE(
        run("write_file", Json{{"filePath", "artifacts/r.md"}, {"content", cited}}).isError());
    EXPECT_EQ(contentOf(root() + "/inbox/a.csv"), "kept");
}

TEST_F(FileToolCallsTest, CallsWhoseParametersOnlyLookAlikeAreNotServedOneAnothersResult) {
    writeFile(root() + "/features/a.md", "needle");
    useWorkingDirectory();
    const Json oddPattern{{"pattern", "needle"}, {"filePattern", "*.md,path=features"}};
    const Json inFeatures{{"pattern", "needle"}, {"filePattern", "*.md"}, {"path", "features"}};
    EXPECT_EQ(run("grep", oddPattern).output(), "No matches found for pattern: needle");
    EXPECT_EQ(run("grep", inFeatures).output(), "features/a.md:1\n  needle");
    EXPECT_EQ(run("grep", oddPattern).output(), "No matches found for pattern: needle");
}

TEST_F(FileToolCallsTest, ReadingWithTheLargestLimitShowsTheRestOfTheFile) {
    writeFile(root() + "/features/a.md", "one\ntwo\nthree");
    useWorkingDirectory();
    const ToolExecutionResult result =
        run("read_file", Json{{"filePath", "features/a.md"},
                              {"offset", 1},
                              {"limit", std::numeric_limits<qint64>::max()}});
    EXPECT_EQ(result.output(),
              "<file path=\"features/a.md\" lines=\"3\" shown=\"2\" start=\"2\" "
              "complete=\"true\">\n00002| two\n00003| three\n</file>\n");
}

TEST_F(FileToolCallsTest, AFileSwappedForALinkWhileTheUserIsAskedIsNotFollowedOutside) {
    const QString file = root() + "/artifacts/a.txt";
    const struct {
        const char* tool;
        Json params;
        // What the answer says; reads inside the workspace go ahead without a prompt.
        const char* refusal = "Access denied";
    } calls[] = {
        {"read_file", Json{{"filePath", "artifacts/a.txt"}}, nullptr},
        {"write_file", Json{{"filePath", "artifacts/a.txt"}, {"content", "X"}}},
        {"edit_file",
         Json{{"filePath", "artifacts/a.txt"}, {"oldText", "TINEL"}, {"newText", "X"}}},
        {"multiedit", Json{{"edits", Json::array({Json{{"filePath", "artifacts/a.txt"},
                                                       {"oldText", "TINEL"},
                                                       {"newText", "X"}}})}}},
        // A file that cannot be written is skipped, not reported.
        {"search_and_replace",
         Json{{"search", "TINEL"}, {"replace", "X"}, {"path", "artifacts"}, {"dryRun", false}},
         "No matches found"},
    };
    for (const bool vfs : {false, true}) {
        vfs ? useVfs() : useWorkingDirectory();
        for (const auto& call : calls) {
            writeFile(file, "SENTINEL inside");
            writeFile(path("outside/secret.txt"), kOutsideText);
            whileAsking = [&] {
                QFile::remove(file);
                QFile::link(path("outside/secret.txt"), file);
            };
            const ToolExecutionResult result = run(call.tool, call.params);
            whileAsking = nullptr;
            const std::string row = std::string(call.tool) + (vfs ? " (VFS)" : "");
            EXPECT_FALSE(result.output().contains("CLASSIFIED")) << row;
            EXPECT_EQ(contentOf(path("outside/secret.txt")), kOutsideText) << row;
            if (call.refusal) {
                EXPECT_TRUE(result.output().contains(call.refusal)) << row;
            }
            QFile::remove(file);
        }
    }
}

}  // namespace
