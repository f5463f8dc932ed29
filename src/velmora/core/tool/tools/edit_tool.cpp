#include "velmora/core/tool/tools/edit_tool.h"

#include <QFileInfo>

#include "velmora/core/artifact/diff_calculator.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/core/tool/tools/file_tool_paths.h"
#include "velmora/core/tool/tools/file_write_policy.h"
#include "velmora/core/vfs/file_system_adapter.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/core/vfs/vfs_path_utils.h"

namespace velmora {

namespace {

QString simpleDiff(const QString& oldText, const QString& newText) {
    QString diff = QStringLiteral("--- Original\n");
    for (const QString& line : oldText.split(u'\n')) diff += "- " + line + u'\n';
    diff += QStringLiteral("+++ Modified\n");
    for (const QString& line : newText.split(u'\n')) diff += "+ " + line + u'\n';
    return diff.trimmed();
}

}  // namespace

EditTool::EditTool(std::optional<QString> workingDirectory, std::shared_ptr<PermissionGate> gate)
    : _workingDirectory(std::move(workingDirectory)), _gate(std::move(gate)) {}

QString EditTool::id() const { return QStringLiteral("edit_file"); }

QString EditTool::description() const {
    return QStringLiteral(
        "Edit a file by replacing a specific text with new text. The old text must match "
        "exactly (including whitespace). If the old text appears multiple times, only the first "
        "occurrence will be replaced. Use virtual paths like workspace://artifacts/filename.md.");
}

Json EditTool::inputSchema() const {
    return Json{
        {"type", "object"},
        {"properties",
         {{"filePath",
           {{"type", "string"},
            {"description",
             "The virtual path to the file (e.g., workspace://artifacts/report.md)"}}},
          {"oldText",
           {{"type", "string"},
            {"description",
             "The exact text to replace. Must match exactly including whitespace."}}},
          {"newText", {{"type", "string"}, {"description", "The new text to replace with."}}}}},
        {"required", {"filePath", "oldText", "newText"}}};
}

bool EditTool::validateParameters(const Json& params) const {
    const std::optional<QString> path = framework::json::optString(params, "filePath");
    const std::optional<QString> oldText = framework::json::optString(params, "oldText");
    const std::optional<QString> newText = framework::json::optString(params, "newText");
    return path && !path->isEmpty() && oldText && !oldText->isEmpty() && newText;
}

QCoro::Task<ToolExecutionResult> EditTool::execute(Json params, ToolContext context) {
    const QString path = framework::json::requireString(params, "filePath");
    const QString oldText = framework::json::requireString(params, "oldText");
    const QString newText = framework::json::requireString(params, "newText");
    qCInfo(lcVelmoraTool).noquote() << "✏️ EditTool filePath: " + path;
    try {
        QCoro::Task<ToolExecutionResult> editing = edit(path, oldText, newText, context);
        ToolExecutionResult result = co_await std::move(editing);
        co_return result;
    } catch (const std::exception& e) {
        qCCritical(lcVelmoraTool) << "Failed to edit file" << e.what();
        co_return ToolExecutionResult::error("Failed to edit file: " + toolErrorText(e),
                                             QStringLiteral("Edit Failed"));
    }
}

QCoro::Task<ToolExecutionResult> EditTool::edit(QString path, QString oldText, QString newText,
                                                ToolContext context) {
    const std::shared_ptr<VFSContext> vfs = context.hasVFS() ? context.vfsContext : nullptr;
    if (!vfs && VFSPathUtils::isVirtualPath(path)) co_return virtualPathWithoutVFS(path);
    if (vfs && vfs->isReadOnly(path)) {
        co_return ToolExecutionResult::error(
            "Cannot edit read-only path: " + path + "\nInbox files cannot be modified.",
            QStringLiteral("Read-Only Path"));
    }
    QCoro::Task<QString> resolving = resolveToolPath(path, vfs, _workingDirectory);
    const QString physical = co_await std::move(resolving);
    qCDebug(lcVelmoraTool).noquote()
        << (vfs ? "Editing file (VFS): " + path + " -> " + physical : "Editing file: " + physical);
    QCoro::Task<std::shared_ptr<FileSystemAdapter>> adapting = fileAdapter(vfs);
    const std::shared_ptr<FileSystemAdapter> adapter = co_await std::move(adapting);
    if (QFileInfo(physical).isDir()) {
        co_return ToolExecutionResult::error(
            "Cannot edit a directory: " + path + "\nGive the path of a file inside it.",
            QStringLiteral("Not A File"));
    }
    if (!QFileInfo(physical).isFile()) {
        co_return ToolExecutionResult::error("File not found: " + path,
                                             QStringLiteral("File Not Found"));
    }
    // A barred extension is refused before the user is asked; the size once the text is known.
    if (const std::optional<QString> blocked = writeBlockReason(path, {}))
        co_return ToolExecutionResult::error(*blocked, QStringLiteral("Write Blocked"));
    const QString target = permissionTarget(physical, vfs.get(), _workingDirectory);
    QCoro::Task<std::optional<QString>> asking =
        askFilePermission(_gate, QStringLiteral("write"), target, id());
    if (const std::optional<QString> refusal = co_await std::move(asking))
        co_return ToolExecutionResult::error(*refusal, QStringLiteral("Permission Denied"));
    QCoro::Task<> reconfirming = reconfirmToolPath(path, physical, vfs, _workingDirectory);
    co_await std::move(reconfirming);

    QCoro::Task<QString> reading = adapter->readFileAsString(physical);
    const QString before = co_await std::move(reading);
    const qsizetype at = before.indexOf(oldText);
    if (at < 0) {
        co_return ToolExecutionResult::error(
            QStringLiteral("The specified old text was not found in the file. Make sure it "
                           "matches exactly, including whitespace."),
            QStringLiteral("Text Not Found"));
    }
    const QString after = QString(before).replace(at, oldText.size(), newText);
    if (after == before) {
        co_return ToolExecutionResult::error(
            QStringLiteral("Failed to replace text. The old text may appear multiple times, or "
                           "there might be encoding differences."),
            QStringLiteral("Edit Failed"));
    }
    if (const std::optional<QString> blocked = writeBlockReason(path, after.toUtf8()))
        co_return ToolExecutionResult::error(*blocked, QStringLiteral("Write Blocked"));
    QCoro::Task<> writing = adapter->writeFileAsString(physical, after);
    co_await std::move(writing);

    const QString title = path.mid(path.lastIndexOf(u'/') + 1);
    ToolMetadata metadata;
    metadata.extra = Json{{vfs ? "virtualPath" : "filePath", path},
                          {"oldTextLength", oldText.size()},
                          {"newTextLength", newText.size()},
                          {"diff", simpleDiff(oldText, newText)}};
    if (!vfs) co_return ToolExecutionResult(title, "✅ File edited: " + path, metadata);
    QCoro::Task<FileDiff> diffing = DiffCalculator::calculateDiffOnWorker(after, before, path);
    const FileDiff diff = co_await std::move(diffing);
    metadata.extra["diffStats"] = diff.toJson();
    co_return ToolExecutionResult(
        title, "✅ File edited: " + path + "\n  Changes: " + diff.changesText(), metadata);
}

}  // namespace velmora
