#include "velmora/core/tool/tools/git_diff_tool.h"

#include <QStringList>
#include <stdexcept>

#include "framework/core/json/json.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/core/tool/tools/command_directory.h"
#include "velmora/core/tool/tools/git_command.h"

namespace velmora {

namespace json = framework::json;

GitDiffTool::GitDiffTool(std::optional<QString> workingDirectory)
    : _workingDirectory(std::move(workingDirectory)) {}

QString GitDiffTool::id() const { return QStringLiteral("git_diff"); }

QString GitDiffTool::description() const {
    return QStringLiteral(
        "Show git diffs with optional file filtering. Supports staged/unstaged changes and custom "
        "diff options. Output is automatically truncated for large diffs.");
}

Json GitDiffTool::inputSchema() const {
    return Json{
        {"type", "object"},
        {"properties",
         {{"file", {{"type", "string"}, {"description", "Specific file to diff (optional)"}}},
          {"staged",
           {{"type", "boolean"}, {"description", "Show staged changes instead of unstaged"}}},
          {"workdir",
           {{"type", "string"},
            {"description", "Working directory (optional, defaults to current directory)"}}},
          {"maxLines",
           {{"type", "number"},
            {"description", "Maximum lines to show (optional, defaults to 500)"}}}}},
        {"required", Json::array()}};
}

bool GitDiffTool::validateParameters(const Json&) const { return true; }

QCoro::Task<ToolExecutionResult> GitDiffTool::execute(Json params, ToolContext context) {
    const std::optional<QString> file = json::optString(params, "file");
    const bool staged = json::boolOr(params, "staged", false);
    const std::optional<QString> workdir = json::optString(params, "workdir");
    const qint64 maxLines = json::optWholeInt(params, "maxLines").value_or(500);
    qCInfo(lcVelmoraTool).noquote() << "🔧 Git diff: " + file.value_or(QStringLiteral("null")) +
                                           " (staged: " + (staged ? "true" : "false") + ")";

    std::optional<QString> failure;
    try {
        QCoro::Task<QString> placing = commandDirectory(
            workdir, context.hasVFS() ? context.vfsContext : nullptr, _workingDirectory);
        const QString directory = co_await std::move(placing);
        QCoro::Task<ToolExecutionResult> diffing = diff(file, staged, maxLines, directory);
        ToolExecutionResult result = co_await std::move(diffing);
        co_return result;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    qCCritical(lcVelmoraTool).noquote() << "❌ Git diff failed: " + *failure;
    co_return ToolExecutionResult::error("Git diff failed: " + *failure,
                                         QStringLiteral("Execution failed"));
}

QCoro::Task<ToolExecutionResult> GitDiffTool::diff(std::optional<QString> file, bool staged,
                                                   qint64 maxLines, QString directory) {
    QStringList arguments = {QStringLiteral("diff")};
    if (staged) arguments.append(QStringLiteral("--staged"));
    if (file) arguments << QStringLiteral("--") << *file;
    QCoro::Task<GitResult> running = runGit(arguments, directory);
    const GitResult result = co_await std::move(running);
    if (result.exitCode != 0) {
        co_return ToolExecutionResult::error("Git diff failed: " + result.standardError.trimmed(),
                                             QStringLiteral("Diff failed"));
    }

    const QStringList pieces = result.standardOutput.split(u'\n');
    const qsizetype lineCount = pieces.size();
    QString text = result.standardOutput;
    const bool truncated = lineCount > maxLines;
    if (truncated) {
        if (maxLines < 0) {
            throw std::out_of_range(
                QStringLiteral("Invalid value: Not in inclusive range 0..%1: %2")
                    .arg(lineCount)
                    .arg(maxLines)
                    .toStdString());
        }
        text = pieces.mid(0, maxLines).join(u'\n') + "\n\n... (diff truncated, showing " +
               QString::number(maxLines) + " of " + QString::number(lineCount) + " lines)";
    }
    const Json fileValue = file ? Json(*file) : Json(nullptr);
    ToolMetadata metadata;
    if (!text.trimmed().isEmpty()) {
        qCInfo(lcVelmoraTool) << "✅ Git diff completed";
        metadata.extra = Json{{"file", fileValue},
                              {"staged", staged},
                              {"hasChanges", true},
                              {"lineCount", lineCount},
                              {"truncated", truncated}};
        co_return ToolExecutionResult(QStringLiteral("Git diff"), text, metadata);
    }
    metadata.extra = Json{{"file", fileValue}, {"staged", staged}, {"hasChanges", false}};
    co_return ToolExecutionResult(QStringLiteral("No changes"),
                                  QStringLiteral("No changes to display."), metadata);
}

}  // namespace velmora
