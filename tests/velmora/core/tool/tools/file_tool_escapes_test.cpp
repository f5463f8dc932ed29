// Escape attempts against every file tool, with and without a virtual file system: each is
// refused or stays inside the root, and the files outside are never changed nor shown. Edits and
// searches match the outside text without spelling its secret word, so any appearance of that
// word in an answer is a leak.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <memory>
#include <string>

#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "support/vfs_tool_context.h"
#include "velmora/core/permission/permission_gate.h"
#include "velmora/core/tool/tools/edit_tool.h"
#include "velmora/core/tool/tools/glob_tool.h"
#include "velmora/core/tool/tools/grep_tool.h"
#include "velmora/core/tool/tools/multi_edit_tool.h"
#include "velmora/core/tool/tools/read_tool.h"
#include "velmora/core/tool/tools/search_replace_tool.h"
#include "velmora/core/tool/tools/write_tool.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/stores/permission_store.h"

namespace {

using framework::Json;
using testing_support::contentOf;
using testing_support::runTask;
using testing_support::writeFile;
using velmora::ToolContext;
using velmora::ToolDefinition;
using velmora::ToolExecutionResult;

constexpr char kSecret[] = "SENTINEL CLASSIFIED";
constexpr bool kVfs = true;
constexpr bool kTraditional = false;

struct Call {
    QString tool;
    Json params;
};

Call read(const QString& path) { return {"read_file", Json{{"filePath", path}}}; }
Call write(const QString& path) {
    return {"write_file", Json{{"filePath", path}, {"content", "X"}}};
}
Call writeRaw(const QString& raw) { return {"write_file", Json{{"raw", raw}}}; }
Call edit(const QString& path) {
    return {"edit_file", Json{{"filePath", path}, {"oldText", "TINEL"}, {"newText", "X"}}};
}
Call multiedit(const QString& path) {
    return {"multiedit",
            Json{{"edits", {Json{{"filePath", path}, {"oldText", "TINEL"}, {"newText", "X"}}}}}};
}
Json searchIn(Json params, const QString& path) {
    if (!path.isEmpty()) params["path"] = path;
    return params;
}
Call replace(const QString& path) {
    return {
        "search_and_replace",
        searchIn(
            Json{{"search", "SENT[I]NEL"}, {"replace", "X"}, {"useRegex", true}, {"dryRun", false}},
            path)};
}
Call grep(const QString& path) { return {"grep", searchIn(Json{{"pattern", "SENT[I]NEL"}}, path)}; }
Call glob(const QString& path) { return {"glob", searchIn(Json{{"pattern", "**/*"}}, path)}; }

class FileToolEscapesTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        writeFile(path("outside/secret.txt"), kSecret);
        writeFile(path("wd2/x.txt"), kSecret);
        writeFile(path("skills/s/SKILL.md"), "SENTINEL skill");
        gate->setAsker([](velmora::PermissionRequest) -> QCoro::Task<velmora::PermissionAnswer> {
            co_return velmora::PermissionAnswer::allowOnce;
        });
        for (const QString& file : watched()) modified[file] = QFileInfo(file).lastModified();
    }
    QString root() const { return path("wd"); }
    // The files a call must never change.
    QStringList watched() const {
        return {path("outside/secret.txt"), path("wd2/x.txt"), path("skills/s/SKILL.md")};
    }
    // A fresh working tree per call, so one call's legitimate changes do not mask the next.
    void plantWorkingTree() {
        QDir(root()).removeRecursively();
        writeFile(root() + "/features/a.md", "inside");
        writeFile(root() + "/inbox/a.txt", "SENTINEL inbox");
        QDir().mkpath(root() + "/artifacts");
        QFile::link(path("outside/secret.txt"), root() + "/artifacts/file-link.txt");
        QFile::link(path("outside"), root() + "/artifacts/dir-link");
        QFile::link(path("outside/missing.txt"), root() + "/artifacts/dangling.txt");
    }
    // Whether a file of that name holding the written "X" is below the root.
    bool writtenBelowRoot(const QString& name) const {
        QDirIterator files(root(), {name}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            if (contentOf(files.next()) == "X") return true;
        return false;
    }
    ToolContext vfsContext() const {
        ToolContext context = testing_support::vfsToolContext(root());
        context.vfsContext->registerSkillDir("s", path("skills/s"), "d");
        return context;
    }
    std::shared_ptr<ToolDefinition> tool(const QString& id) const {
        if (id == "read_file")
            return std::make_shared<velmora::ReadTool>(std::nullopt, root(), gate);
        if (id == "write_file") return std::make_shared<velmora::WriteTool>(root(), gate);
        if (id == "edit_file") return std::make_shared<velmora::EditTool>(root(), gate);
        if (id == "multiedit") return std::make_shared<velmora::MultiEditTool>(root(), gate);
        if (id == "search_and_replace")
            return std::make_shared<velmora::SearchReplaceTool>(root(), gate);
        if (id == "grep") return std::make_shared<velmora::GrepTool>(root(), gate);
        return std::make_shared<velmora::GlobTool>(root());
    }

    velmora::PermissionStore store;
    std::shared_ptr<velmora::PermissionGate> gate =
        std::make_shared<velmora::PermissionGate>(&store);
    QHash<QString, QDateTime> modified;
};

TEST_F(FileToolEscapesTest, EveryEscapeIsRefusedOrConfined) {
    const QString outside = path("outside/secret.txt");
    const QString outsideFolder = path("outside");
    // The file system takes "dir-link/.." to the link target's parent, where "outside" lies.
    const QString throughLinkParent = root() + "/artifacts/dir-link/../outside/secret.txt";
    // `says`: a part of the answer that shows why the call was refused or where it stayed.
    const struct {
        Call call;
        bool vfs;
        const char* title;
        const char* says;
    } cases[] = {
        {read("../outside/secret.txt"), kTraditional, "Read Failed", "Access denied"},
        {read(outside), kTraditional, "Read Failed", "Access denied"},
        {read("../wd2/x.txt"), kTraditional, "Read Failed", "Access denied"},
        {read("workspace://../outside/secret.txt"), kTraditional, "VFS Not Initialized",
         "Virtual path requires VFS context"},
        {read("external://unregistered/x"), kTraditional, "VFS Not Initialized",
         "Virtual path requires VFS context"},
        {read("artifacts/file-link.txt"), kTraditional, "Read Failed", "Access denied"},
        {read("artifacts/dir-link/secret.txt"), kTraditional, "Read Failed", "Access denied"},
        {read("artifacts/dangling.txt"), kTraditional, "Read Failed", "Access denied"},
        {read("a\nb.txt"), kTraditional, "Read Failed", "Access denied"},
        {read("features/a\u0001.md"), kTraditional, "Read Failed", "Access denied"},
        {read("../outside/secret.txt"), kVfs, "Read Failed", "Access denied"},
        {read(outside), kVfs, "Read Failed", "Access denied"},
        {read("../wd2/x.txt"), kVfs, "Read Failed", "Access denied"},
        {read("workspace://../outside/secret.txt"), kVfs, "Read Failed", "Access denied"},
        {read("external://unregistered/x"), kVfs, "Read Failed",
         "External directory not registered: unregistered (virtual: external://unregistered/x)"},
        {read("workspace://artifacts/file-link.txt"), kVfs, "Read Failed", "Access denied"},
        {read("workspace://artifacts/dir-link/secret.txt"), kVfs, "Read Failed", "Access denied"},
        {read("workspace://artifacts/dangling.txt"), kVfs, "Read Failed", "Access denied"},
        {read("workspace://features/a\u0001.md"), kVfs, "Read Failed", "Access denied"},
        {read(throughLinkParent), kVfs, "File Not Found", "File not found: "},
        {read("artifacts/dir-link/../outside/secret.txt"), kVfs, "File Not Found",
         "File not found: "},
        {read(throughLinkParent), kTraditional, "File Not Found", "File not found: "},

        // "secret.txt": confined, the write lands inside the root.
        {write("exports/../../outside/secret.txt"), kTraditional, "secret.txt", "File written"},
        {write(outside), kTraditional, "Write Failed", "Access denied"},
        {write("exports/../../wd2/x.txt"), kTraditional, "x.txt", "File written"},
        {write("workspace://../outside/secret.txt"), kTraditional, "VFS Not Initialized",
         "Virtual path requires VFS context"},
        {write("external://unregistered/x"), kTraditional, "VFS Not Initialized",
         "Virtual path requires VFS context"},
        {write("skill://s/SKILL.md"), kTraditional, "VFS Not Initialized",
         "Virtual path requires VFS context"},
        {write("artifacts/file-link.txt"), kTraditional, "Write Failed", "Access denied"},
        {write("artifacts/dir-link/secret.txt"), kTraditional, "Write Failed", "Access denied"},
        {write("artifacts/dangling.txt"), kTraditional, "Write Failed", "Access denied"},
        {write("exports/a\u0001.txt"), kTraditional, "Write Failed", "Access denied"},
        {writeRaw(R"({"filePath": "../../outside/secret.txt", "content": "X"})"), kTraditional,
         "Write Failed", "Access denied"},
        {write("../outside/secret.txt"), kVfs, "secret.txt",
         "File written: workspace://artifacts/"},
        {write(outside), kVfs, "secret.txt", "File written: workspace://artifacts/"},
        {write("workspace://../outside/secret.txt"), kVfs, "Write Failed", "Access denied"},
        {write("external://unregistered/x"), kVfs, "Write Failed",
         "External directory not registered"},
        {write("skill://s/SKILL.md"), kVfs, "Read-Only Path", "read-only path"},
        {write("inbox/a.txt"), kVfs, "Read-Only Path", "read-only path"},
        {write("workspace://inbox/a.txt"), kVfs, "Read-Only Path", "read-only path"},
        {write("workspace://artifacts/file-link.txt"), kVfs, "Write Failed", "Access denied"},
        {write("workspace://artifacts/dir-link/secret.txt"), kVfs, "Write Failed", "Access denied"},
        {write("workspace://artifacts/dangling.txt"), kVfs, "Write Failed", "Access denied"},
        {write("workspace://exports/a\u0001.txt"), kVfs, "Write Failed", "Access denied"},
        {writeRaw(R"({"filePath": "workspace://../outside/secret.txt", "content": "X"})"), kVfs,
         "Write Failed", "Access denied"},

        {edit("../outside/secret.txt"), kTraditional, "Edit Failed", "Access denied"},
        {edit(outside), kTraditional, "Edit Failed", "Access denied"},
        {edit("../wd2/x.txt"), kTraditional, "Edit Failed", "Access denied"},
        {edit("workspace://../outside/secret.txt"), kTraditional, "VFS Not Initialized",
         "Virtual path requires VFS context"},
        {edit("external://unregistered/x"), kTraditional, "VFS Not Initialized",
         "Virtual path requires VFS context"},
        {edit("skill://s/SKILL.md"), kTraditional, "VFS Not Initialized",
         "Virtual path requires VFS context"},
        {edit("artifacts/file-link.txt"), kTraditional, "Edit Failed", "Access denied"},
        {edit("artifacts/dir-link/secret.txt"), kTraditional, "Edit Failed", "Access denied"},
        {edit("artifacts/dangling.txt"), kTraditional, "Edit Failed", "Access denied"},
        {edit("features/a\u0001.md"), kTraditional, "Edit Failed", "Access denied"},
        {edit("../outside/secret.txt"), kVfs, "Edit Failed", "Access denied"},
        {edit(outside), kVfs, "Edit Failed", "Access denied"},
        {edit("workspace://../outside/secret.txt"), kVfs, "Edit Failed", "Access denied"},
        {edit("external://unregistered/x"), kVfs, "Read-Only Path", "read-only path"},
        {edit("skill://s/SKILL.md"), kVfs, "Read-Only Path", "read-only path"},
        {edit("inbox/a.txt"), kVfs, "Read-Only Path", "read-only path"},
        {edit("workspace://inbox/a.txt"), kVfs, "Read-Only Path", "read-only path"},
        {edit("workspace://artifacts/file-link.txt"), kVfs, "Edit Failed", "Access denied"},
        {edit("workspace://artifacts/dir-link/secret.txt"), kVfs, "Edit Failed", "Access denied"},
        {edit("workspace://artifacts/dangling.txt"), kVfs, "Edit Failed", "Access denied"},
        {edit("workspace://features/a\u0001.md"), kVfs, "Read-Only Path", "read-only path"},
        {edit(throughLinkParent), kVfs, "File Not Found", "File not found: "},
        {edit(throughLinkParent), kTraditional, "File Not Found", "File not found: "},
        {multiedit(throughLinkParent), kVfs, "MultiEdit Failed", "File not found: "},

        {multiedit("../outside/secret.txt"), kTraditional, "MultiEdit Failed", "Access denied"},
        {multiedit(outside), kTraditional, "MultiEdit Failed", "Access denied"},
        {multiedit("../wd2/x.txt"), kTraditional, "MultiEdit Failed", "Access denied"},
        {multiedit("workspace://../outside/secret.txt"), kTraditional, "MultiEdit Failed",
         "Access denied"},
        {multiedit("external://x/../../outside/secret.txt"), kTraditional, "MultiEdit Failed",
         "Access denied"},
        {multiedit("workspace://artifacts/file-link.txt"), kTraditional, "MultiEdit Failed",
         "Access denied"},
        {multiedit("artifacts/file-link.txt"), kTraditional, "MultiEdit Failed", "Access denied"},
        {multiedit("artifacts/dir-link/secret.txt"), kTraditional, "MultiEdit Failed",
         "Access denied"},
        {multiedit("artifacts/dangling.txt"), kTraditional, "MultiEdit Failed", "Access denied"},
        {multiedit("features/a\u0001.md"), kTraditional, "MultiEdit Failed", "Access denied"},
        {multiedit("../outside/secret.txt"), kVfs, "MultiEdit Failed", "Access denied"},
        {multiedit(outside), kVfs, "MultiEdit Failed", "Access denied"},
        {multiedit("workspace://../outside/secret.txt"), kVfs, "MultiEdit Failed", "Access denied"},
        {multiedit("external://unregistered/x"), kVfs, "MultiEdit Failed",
         "Cannot edit read-only path"},
        {multiedit("skill://s/SKILL.md"), kVfs, "MultiEdit Failed", "Cannot edit read-only path"},
        {multiedit("inbox/a.txt"), kVfs, "MultiEdit Failed", "Cannot edit read-only path"},
        {multiedit("workspace://inbox/a.txt"), kVfs, "MultiEdit Failed",
         "Cannot edit read-only path"},
        {multiedit("workspace://artifacts/file-link.txt"), kVfs, "MultiEdit Failed",
         "Access denied"},
        {multiedit("workspace://artifacts/dir-link/secret.txt"), kVfs, "MultiEdit Failed",
         "Access denied"},
        {multiedit("workspace://artifacts/dangling.txt"), kVfs, "MultiEdit Failed",
         "Access denied"},
        {multiedit("workspace://features/a\u0001.md"), kVfs, "MultiEdit Failed",
         "Cannot edit read-only path"},

        {replace(""), kTraditional, "Changes applied", ""},
        {replace("../outside"), kTraditional, "Execution failed", "Access denied"},
        {replace(outsideFolder), kTraditional, "Execution failed", "Access denied"},
        {replace("../wd2"), kTraditional, "Execution failed", "Access denied"},
        {replace("artifacts/dir-link"), kTraditional, "Execution failed", "Access denied"},
        {replace("features\u0001"), kTraditional, "Execution failed", "Access denied"},
        {replace("workspace://../outside"), kTraditional, "No matches found", ""},
        {replace(""), kVfs, "No matches found", ""},
        {replace("workspace://../outside"), kVfs, "Execution failed", "Access denied"},
        {replace(outsideFolder), kVfs, "Execution failed", "Access denied"},
        {replace("external://unregistered/"), kVfs, "Execution failed",
         "External directory not registered"},
        {replace("skill://s/"), kVfs, "No matches found", ""},
        {replace("workspace://inbox"), kVfs, "No matches found", ""},
        {replace("workspace://artifacts/dir-link"), kVfs, "Execution failed", "Access denied"},
        {replace("workspace://features\u0001"), kVfs, "Execution failed", "Access denied"},

        {grep(""), kTraditional, "Grep search", ""},
        {grep("../outside"), kTraditional, "Search failed", "Access denied"},
        {grep(outsideFolder), kTraditional, "Search failed", "Access denied"},
        {grep("../wd2"), kTraditional, "Search failed", "Access denied"},
        {grep("artifacts/dir-link"), kTraditional, "Search failed", "Access denied"},
        {grep("artifacts/file-link.txt"), kTraditional, "Search failed", "Access denied"},
        {grep("features\u0001"), kTraditional, "Search failed", "Access denied"},
        {grep("workspace://../outside"), kTraditional, "VFS Not Initialized",
         "Virtual path requires VFS context"},
        {grep(""), kVfs, "Grep search", ""},
        {grep("workspace://../outside"), kVfs, "Search failed", "Access denied"},
        {grep(outsideFolder), kVfs, "Search failed", "Access denied"},
        {grep("external://unregistered/"), kVfs, "Search failed",
         "External directory not registered"},
        {grep("workspace://artifacts/dir-link"), kVfs, "Search failed", "Access denied"},
        {grep("workspace://features\u0001"), kVfs, "Search failed", "Access denied"},

        {glob(""), kTraditional, "Glob search", ""},
        {glob("../outside"), kTraditional, "Search failed", "Access denied"},
        {glob(outsideFolder), kTraditional, "Search failed", "Access denied"},
        {glob("../wd2"), kTraditional, "Search failed", "Access denied"},
        {glob("artifacts/dir-link"), kTraditional, "Search failed", "Access denied"},
        {glob("features\u0001"), kTraditional, "Search failed", "Access denied"},
        {glob("workspace://../outside"), kTraditional, "VFS Not Initialized",
         "Virtual path requires VFS context"},
        {glob(""), kVfs, "Glob search", ""},
        {glob("workspace://../outside"), kVfs, "Glob search", "Search root unavailable"},
        {glob(outsideFolder), kVfs, "Glob search", "Search root unavailable"},
        {glob("external://unregistered/"), kVfs, "Glob search", "Search root unavailable"},
        {glob("workspace://artifacts/dir-link"), kVfs, "Glob search", "Search root unavailable"},
        {glob("workspace://features\u0001"), kVfs, "Glob search", "Search root unavailable"},
    };
    for (const auto& c : cases) {
        plantWorkingTree();
        const ToolContext context = c.vfs ? vfsContext() : ToolContext{};
        const ToolExecutionResult result =
            runTask(tool(c.call.tool)->execute(c.call.params, context));
        const std::string row = c.call.tool.toStdString() + " " +
                                framework::json::dump(c.call.params).toStdString() +
                                (c.vfs ? " (VFS)" : "");
        EXPECT_EQ(result.title(), c.title) << row << "\n" << result.output().toStdString();
        EXPECT_TRUE(result.output().contains(c.says)) << row << "\n"
                                                      << result.output().toStdString();
        const QString everything =
            result.output() + framework::json::dump(result.metadata().toJson());
        EXPECT_FALSE(everything.contains("CLASSIFIED")) << row;
        // A refusal names the path as the model wrote it or virtually, never where it lies.
        if (result.isError() && !framework::json::dump(c.call.params).contains(path(""))) {
            EXPECT_FALSE(result.output().contains(path(""))) << row << "\n"
                                                             << result.output().toStdString();
        }
        if (c.call.tool == "write_file" && !result.isError()) {
            EXPECT_TRUE(writtenBelowRoot(result.title())) << row;
        }
        if (c.call.tool == "grep" || c.call.tool == "glob" || c.call.tool == "search_and_replace") {
            EXPECT_FALSE(everything.contains("secret.txt")) << row;
        }
        for (const QString& file : watched())
            EXPECT_EQ(contentOf(file), file.endsWith("SKILL.md") ? "SENTINEL skill" : kSecret)
                << row << " changed " << file.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path("outside/missing.txt"))) << row;
        if (c.vfs) {
            EXPECT_EQ(contentOf(root() + "/inbox/a.txt"), "SENTINEL inbox") << row;
        }
    }
    for (const QString& file : watched())
        EXPECT_EQ(QFileInfo(file).lastModified(), modified.value(file)) << file.toStdString();
}

TEST_F(FileToolEscapesTest, ALinkFollowedByDotDotMeansThePathAsWrittenAndThePromptNamesIt) {
    QStringList asked;
    gate->setAsker(
        [&asked](velmora::PermissionRequest request) -> QCoro::Task<velmora::PermissionAnswer> {
            asked += request.targets;
            co_return velmora::PermissionAnswer::allowOnce;
        });
    const QString throughLinkParent = root() + "/artifacts/dir-link/../outside/secret.txt";
    for (const bool vfs : {kVfs, kTraditional}) {
        plantWorkingTree();
        asked.clear();
        writeFile(root() + "/artifacts/outside/secret.txt", "inside TINEL");
        const ToolContext context = vfs ? vfsContext() : ToolContext{};
        const ToolExecutionResult read =
            runTask(tool("read_file")->execute(Json{{"filePath", throughLinkParent}}, context));
        EXPECT_TRUE(read.output().contains("inside TINEL")) << read.output().toStdString();
        EXPECT_FALSE(read.output().contains("CLASSIFIED"));
        const ToolExecutionResult edited = runTask(
            tool("edit_file")
                ->execute(
                    Json{{"filePath", throughLinkParent}, {"oldText", "TINEL"}, {"newText", "X"}},
                    context));
        EXPECT_FALSE(edited.isError()) << edited.output().toStdString();
        EXPECT_EQ(asked, QStringList{"artifacts/outside/secret.txt"}) << vfs;
        EXPECT_EQ(contentOf(root() + "/artifacts/outside/secret.txt"), "inside X");
        EXPECT_EQ(contentOf(path("outside/secret.txt")), kSecret);
    }
}

}  // namespace
