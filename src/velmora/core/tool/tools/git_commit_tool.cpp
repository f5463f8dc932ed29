#include "velmora/core/tool/tools/git_commit_tool.h"

#include <QDir>
#include <QFileInfo>

#include "framework/core/json/json.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/core/tool/tools/command_directory.h"
#include "velmora/core/tool/tools/git_command.h"

namespace velmora {

namespace json = framework::json;

namespace {

ToolExecutionResult commitFailed(const QString& text) {
    qCCritical(lcVelmoraTool).noquote() << "❌ Git commit failed: " + text;
    return ToolExecutionResult::error("Git commit failed: " + text,
                                      QStringLiteral("Execution failed"));
}

}  // namespace

GitCommitTool::GitCommitTool(std::optional<QString> workingDirectory)
    : _workingDirectory(std::move(workingDirectory)) {}

QString GitCommitTool::id() const { return QStringLiteral("git_commit"); }

QString GitCommitTool::description() const {
    return QStringLiteral(
        "Create a git commit with staged changes. Automatically stages all modified files before "
        "committing. Supports custom commit messages.");
}

Json GitCommitTool::inputSchema() const {
    return Json{
        {"type", "object"},
        {"properties",
         {{"message", {{"type", "string"}, {"description", "Commit message"}}},
          {"files",
           {{"type", "array"},
            {"items", {{"type", "string"}}},
            {"description", "Optional list of files to commit (commits all if not specified)"}}},
          {"workdir",
           {{"type", "string"},
            {"description", "Working directory (optional, defaults to current directory)"}}}}},
        {"required", {"message"}}};
}

bool GitCommitTool::validateParameters(const Json& params) const {
    if (!params.contains("message")) return false;
    return !json::requireString(params, "message").isEmpty();
}

QCoro::Task<ToolExecutionResult> GitCommitTool::execute(Json params, ToolContext context) {
    const QString message = json::requireString(params, "message");
    std::optional<QStringList> files;
    if (const Json* list = json::optArray(params, "files")) {
        files.emplace();
        for (const Json& entry : *list) files->append(json::toString(entry, "files"));
    }
    const std::optional<QString> workdir = json::optString(params, "workdir");
    qCInfo(lcVelmoraTool).noquote() << "🔧 Git commit: " + message;

    std::optional<QString> failure;
    try {
        QCoro::Task<QString> placing = commandDirectory(
            workdir, context.hasVFS() ? context.vfsContext : nullptr, _workingDirectory);
        const QString directory = co_await std::move(placing);
        QCoro::Task<ToolExecutionResult> committing = commit(message, files, directory);
        ToolExecutionResult result = co_await std::move(committing);
        co_return result;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    co_return commitFailed(*failure);
}

QCoro::Task<ToolExecutionResult> GitCommitTool::commit(QString message,
                                                       std::optional<QStringList> files,
                                                       QString directory) {
    if (!QFileInfo(QDir(directory).filePath(QStringLiteral(".git"))).isDir()) {
        QCoro::Task<GitResult> checking =
            runGit({QStringLiteral("rev-parse"), QStringLiteral("--git-dir")}, directory);
        if ((co_await std::move(checking)).exitCode != 0) {
            co_return ToolExecutionResult::error(
                QStringLiteral("Not a git repository (or any parent up to mount point)"),
                QStringLiteral("Not a Git Repository"));
        }
    }

    QStringList staged;
    if (files && !files->isEmpty()) {
        for (const QString& entry : *files) {
            QCoro::Task<GitResult> adding =
                runGit({QStringLiteral("add"), QStringLiteral("--"), entry}, directory);
            if ((co_await std::move(adding)).exitCode == 0) staged.append(entry);
        }
    } else {
        QCoro::Task<GitResult> adding =
            runGit({QStringLiteral("add"), QStringLiteral("-A")}, directory);
        if ((co_await std::move(adding)).exitCode == 0) {
            QCoro::Task<GitResult> listing = runGit(
                {QStringLiteral("diff"), QStringLiteral("--cached"), QStringLiteral("--name-only")},
                directory);
            const GitResult names = co_await std::move(listing);
            if (names.exitCode == 0)
                staged = names.standardOutput.trimmed().split(u'\n', Qt::SkipEmptyParts);
        }
    }

    QCoro::Task<GitResult> committing =
        runGit({QStringLiteral("commit"), QStringLiteral("-m"), message}, directory);
    const GitResult commit = co_await std::move(committing);
    ToolMetadata metadata;
    metadata.extra = Json{{"message", message}, {"stagedFiles", staged}};
    if (commit.exitCode != 0) {
        if (commit.standardError.contains(QLatin1String("nothing to commit")) ||
            commit.standardOutput.contains(QLatin1String("nothing to commit"))) {
            co_return ToolExecutionResult(
                QStringLiteral("No changes to commit"),
                QStringLiteral("No changes to commit. Working tree clean."), metadata);
        }
        co_return ToolExecutionResult::error("Git commit failed: " + commit.standardError.trimmed(),
                                             QStringLiteral("Commit failed"));
    }

    QCoro::Task<GitResult> logging = runGit(
        {QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%H %s")}, directory);
    const GitResult log = co_await std::move(logging);
    qCInfo(lcVelmoraTool) << "✅ Git commit created successfully";
    metadata.extra["commitHash"] = log.standardOutput.section(u' ', 0, 0);
    co_return ToolExecutionResult(QStringLiteral("Commit created"),
                                  "✅ Commit created:\n" + log.standardOutput +
                                      "\n\nStaged files: " + QString::number(staged.size()),
                                  metadata);
}

}  // namespace velmora
