// Escape attempts against the tools that edit or search many files: each is refused or stays
// inside the root, and the file outside is never changed nor shown. The patterns match the
// outside file's text without spelling it, so any appearance of it in an answer is a leak.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>

#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "support/vfs_tool_context.h"
#include "velmora/core/permission/permission_gate.h"
#include "velmora/core/tool/tools/glob_tool.h"
#include "velmora/core/tool/tools/grep_tool.h"
#include "velmora/core/tool/tools/multi_edit_tool.h"
#include "velmora/core/tool/tools/search_replace_tool.h"
#include "velmora/stores/permission_store.h"

namespace {

using framework::Json;
using testing_support::contentOf;
using testing_support::runTask;
using testing_support::writeFile;
using velmora::ToolContext;
using velmora::ToolDefinition;
using velmora::ToolExecutionResult;

Json editOf(const QString& path) {
    return Json{{"edits", {Json{{"filePath", path}, {"oldText", "TINEL"}, {"newText", "X"}}}}};
}
Json replaceIn(const QString& path) {
    Json params{{"search", "SENT[I]NEL"}, {"replace", "X"}, {"useRegex", true}, {"dryRun", false}};
    if (!path.isEmpty()) params["path"] = path;
    return params;
}
Json grepIn(const QString& path) {
    Json params{{"pattern", "SENT[I]NEL"}};
    if (!path.isEmpty()) params["path"] = path;
    return params;
}
Json globIn(const QString& path) {
    Json params{{"pattern", "**/*"}};
    if (!path.isEmpty()) params["path"] = path;
    return params;
}

class SearchToolEscapesTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        writeFile(path("outside/secret.txt"), "SENTINEL");
        writeFile(path("wd2/x.txt"), "SENTINEL");
        writeFile(root() + "/features/a.md", "inside");
        QFile::link(path("outside/secret.txt"), root() + "/file-link.txt");
        QFile::link(path("outside"), root() + "/dir-link");
        QFile::link(path("outside/missing.txt"), root() + "/dangling.txt");
        gate->setAsker([](velmora::PermissionRequest) -> QCoro::Task<bool> { co_return true; });
        sentinelTime = QFileInfo(path("outside/secret.txt")).lastModified();
    }
    QString root() const { return path("wd"); }
    std::shared_ptr<ToolDefinition> tool(const QString& id) const {
        if (id == "multiedit") return std::make_shared<velmora::MultiEditTool>(root(), gate);
        if (id == "search_and_replace")
            return std::make_shared<velmora::SearchReplaceTool>(root(), gate);
        if (id == "grep") return std::make_shared<velmora::GrepTool>(root(), gate);
        return std::make_shared<velmora::GlobTool>(root());
    }

    velmora::PermissionStore store;
    std::shared_ptr<velmora::PermissionGate> gate =
        std::make_shared<velmora::PermissionGate>(&store);
    QDateTime sentinelTime;
};

TEST_F(SearchToolEscapesTest, EveryEscapeIsRefusedOrConfined) {
    const QString outside = path("outside/secret.txt");
    const struct {
        const char* tool;
        Json params;
        bool withVfs;
        const char* title;
    } cases[] = {
        {"multiedit", editOf("../outside/secret.txt"), false, "MultiEdit Failed"},
        {"multiedit", editOf(outside), false, "MultiEdit Failed"},
        {"multiedit", editOf("../wd2/x.txt"), false, "MultiEdit Failed"},
        {"multiedit", editOf("workspace://../outside/secret.txt"), false, "MultiEdit Failed"},
        {"multiedit", editOf("external://x/../../outside/secret.txt"), false, "MultiEdit Failed"},
        {"multiedit", editOf("file-link.txt"), false, "MultiEdit Failed"},
        {"multiedit", editOf("dir-link/secret.txt"), false, "MultiEdit Failed"},
        {"multiedit", editOf("dangling.txt"), false, "MultiEdit Failed"},
        {"multiedit", editOf("features/a\u0001.md"), false, "MultiEdit Failed"},
        {"multiedit", editOf("workspace://../outside/secret.txt"), true, "MultiEdit Failed"},
        {"multiedit", editOf(outside), true, "MultiEdit Failed"},
        {"multiedit", editOf("external://unregistered/x"), true, "MultiEdit Failed"},
        {"multiedit", editOf("skill://s/SKILL.md"), true, "MultiEdit Failed"},
        {"multiedit", editOf("inbox/a.txt"), true, "MultiEdit Failed"},
        {"multiedit", editOf("workspace://inbox/a.txt"), true, "MultiEdit Failed"},
        {"multiedit", editOf("workspace://file-link.txt"), true, "MultiEdit Failed"},
        {"multiedit", editOf("workspace://dir-link/secret.txt"), true, "MultiEdit Failed"},
        {"search_and_replace", replaceIn(""), false, "No matches found"},
        {"search_and_replace", replaceIn("../outside"), false, "Execution failed"},
        {"search_and_replace", replaceIn(path("outside")), false, "Execution failed"},
        {"search_and_replace", replaceIn("../wd2"), false, "Execution failed"},
        {"search_and_replace", replaceIn("dir-link"), false, "Execution failed"},
        {"search_and_replace", replaceIn("features\u0001"), false, "Execution failed"},
        {"search_and_replace", replaceIn("workspace://../outside"), false, "No matches found"},
        {"search_and_replace", replaceIn(""), true, "No matches found"},
        {"search_and_replace", replaceIn("workspace://../outside"), true, "Execution failed"},
        {"search_and_replace", replaceIn("external://unregistered/"), true, "Execution failed"},
        {"search_and_replace", replaceIn("skill://s/"), true, "Execution failed"},
        {"search_and_replace", replaceIn("workspace://dir-link"), true, "Execution failed"},
        {"grep", grepIn(""), false, "Grep search"},
        {"grep", grepIn("../outside"), false, "Search failed"},
        {"grep", grepIn(path("outside")), false, "Search failed"},
        {"grep", grepIn("dir-link"), false, "Search failed"},
        {"grep", grepIn("features\u0001"), false, "Search failed"},
        {"grep", grepIn(""), true, "Grep search"},
        {"grep", grepIn("workspace://../outside"), true, "Search failed"},
        {"grep", grepIn("external://unregistered/"), true, "Search failed"},
        {"glob", globIn(""), false, "Glob search"},
        {"glob", globIn("../outside"), false, "Search failed"},
        {"glob", globIn(path("outside")), false, "Search failed"},
        {"glob", globIn("dir-link"), false, "Search failed"},
        {"glob", globIn("features\u0001"), false, "Search failed"},
        {"glob", globIn(""), true, "Glob search"},
        {"glob", globIn("workspace://../outside"), true, "Glob search"},
        {"glob", globIn("external://unregistered/"), true, "Glob search"},
    };
    for (const auto& c : cases) {
        const ToolContext context =
            c.withVfs ? testing_support::vfsToolContext(root()) : ToolContext{};
        const ToolExecutionResult result = runTask(tool(c.tool)->execute(c.params, context));
        const std::string row = std::string(c.tool) + " " +
                                framework::json::dump(c.params).toStdString() +
                                (c.withVfs ? " (VFS)" : "");
        EXPECT_EQ(result.title(), c.title) << row << "\n" << result.output().toStdString();
        const QString everything =
            result.output() + framework::json::dump(result.metadata().toJson());
        EXPECT_FALSE(everything.contains("SENTINEL")) << row;
        EXPECT_FALSE(everything.contains("secret.txt") && QString(c.tool) == "glob") << row;
        EXPECT_EQ(contentOf(path("outside/secret.txt")), "SENTINEL") << row;
        EXPECT_EQ(contentOf(path("wd2/x.txt")), "SENTINEL") << row;
    }
    EXPECT_EQ(QFileInfo(path("outside/secret.txt")).lastModified(), sentinelTime);
}

}  // namespace
