#include "velmora/core/tool/tools/multi_edit_tool.h"

#include <QFileInfo>
#include <QStringList>
#include <stdexcept>
#include <vector>

#include "framework/platform/atomic_file.h"
#include "framework/utils/text_cut.h"
#include "velmora/core/path/path_confinement.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/core/tool/tools/file_tool_paths.h"
#include "velmora/core/tool/tools/file_write_policy.h"
#include "velmora/core/vfs/file_system_adapter.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/core/vfs/vfs_path_utils.h"
#include "velmora/core/worker_thread.h"

namespace velmora {

namespace {

// A failure of the edit list itself; its text is told to the model with the rollback sentence.
class MultiEditFailure : public std::runtime_error {
public:
    explicit MultiEditFailure(const QString& message)
        : std::runtime_error(("MultiEditException: " + message).toStdString()), _message(message) {}
    const QString& message() const { return _message; }

private:
    QString _message;
};

// One file of the call: where it lies, what it held and the working copy.
struct Backup {
    QString requestedPath;  // the first path the call named it by
    QString physicalPath;
    QString realPath;  // with every link resolved: two names of one file share one backup
    QString originalContent;
    QString modifiedContent;
};

qsizetype occurrences(const QString& text, const QString& part) {
    qsizetype count = 0;
    for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + part.size()))
        ++count;
    return count;
}

// The rest of a virtual path below its scheme, and below the folder's name for the schemes
// that name one.
QString restOfVirtualPath(const QString& path) {
    const qsizetype scheme = path.indexOf(QStringLiteral("://"));
    QString rest = path.mid(scheme + 3);
    if (path.startsWith(VFSPathUtils::kExternal) || path.startsWith(VFSPathUtils::kSkill)) {
        const qsizetype slash = rest.indexOf(u'/');
        rest = slash < 0 ? QString() : rest.mid(slash + 1);
    }
    return rest;
}

// The path to resolve: without a VFS a virtual path stands for its rest below the working
// directory.
QString localPath(const QString& path, const VFSContext* vfs) {
    return !vfs && VFSPathUtils::isVirtualPath(path) ? restOfVirtualPath(path) : path;
}

// Puts back the original content of the files written so far; each failure is logged and the
// others are still restored.
QCoro::Task<> rollBack(std::vector<Backup> written) {
    for (const Backup& backup : written) {
        auto restore = [backup]() -> QString {
            try {
                framework::writeFileAtomically(backup.physicalPath,
                                               backup.originalContent.toUtf8());
                return {};
            } catch (const std::exception& e) {
                return toolErrorText(e);
            }
        };
        const QString failure = co_await runOnWorker(std::move(restore));
        if (failure.isEmpty())
            qCDebug(lcVelmoraTool).noquote() << "Rolled back: " + backup.requestedPath;
        else
            qCCritical(lcVelmoraTool).noquote()
                << "Failed to rollback " + backup.requestedPath + ": " + failure;
    }
}

}  // namespace

MultiEditTool::MultiEditTool(std::optional<QString> workingDirectory,
                             std::shared_ptr<PermissionGate> gate)
    : _workingDirectory(std::move(workingDirectory)), _gate(std::move(gate)) {}

QString MultiEditTool::id() const { return QStringLiteral("multiedit"); }

QString MultiEditTool::description() const {
    return QStringLiteral(
        "Edit multiple files at once with atomic execution. Applies text replacements to "
        "multiple files. If any edit fails, all changes are rolled back to maintain consistency. "
        "Use virtual paths like workspace://artifacts/file.md. Each edit requires: filePath, "
        "oldText (exact text to replace), newText (new text to insert). Note: oldText must match "
        "exactly including whitespace.");
}

Json MultiEditTool::inputSchema() const {
    return Json{
        {"type", "object"},
        {"properties",
         {{"edits",
           {{"type", "array"},
            {"description", "List of edits to apply"},
            {"items",
             {{"type", "object"},
              {"properties",
               {{"filePath",
                 {{"type", "string"},
                  {"description",
                   "Virtual path to the file (e.g., workspace://artifacts/file.md)"}}},
                {"oldText",
                 {{"type", "string"},
                  {"description", "Exact text to replace (must match exactly)"}}},
                {"newText", {{"type", "string"}, {"description", "New text to insert"}}}}},
              {"required", {"filePath", "oldText", "newText"}}}}}},
          {"dryRun",
           {{"type", "boolean"},
            {"description", "If true, only validate edits without applying them (optional)"}}}}},
        {"required", {"edits"}}};
}

bool MultiEditTool::validateParameters(const Json& params) const {
    const Json* edits = framework::json::optArray(params, "edits");
    if (!edits || edits->empty()) return false;
    for (const Json& edit : *edits) {
        if (!edit.is_object()) return false;
        const std::optional<QString> path = framework::json::optString(edit, "filePath");
        const std::optional<QString> oldText = framework::json::optString(edit, "oldText");
        const std::optional<QString> newText = framework::json::optString(edit, "newText");
        if (!path || path->isEmpty() || !oldText || oldText->isEmpty() || !newText) return false;
    }
    return true;
}

QString MultiEditTool::shortened(const QString& text) {
    if (text.size() <= 50) return text;
    return framework::cutText(text, 50) + QStringLiteral("...");
}

QCoro::Task<ToolExecutionResult> MultiEditTool::execute(Json params, ToolContext context) {
    const bool dryRun = framework::json::boolOr(params, "dryRun", false);
    QList<Edit> edits;
    for (const Json& edit : framework::json::requireArray(params, "edits")) {
        edits.append(Edit{framework::json::requireString(edit, "filePath"),
                          framework::json::requireString(edit, "oldText"),
                          framework::json::requireString(edit, "newText")});
    }
    qCInfo(lcVelmoraTool).noquote() << "✏️ Multi-edit: " + QString::number(edits.size()) +
                                           " edits (dryRun: " + (dryRun ? "true" : "false") + ")";
    try {
        QCoro::Task<ToolExecutionResult> running = run(edits, dryRun, context);
        ToolExecutionResult result = co_await std::move(running);
        co_return result;
    } catch (const MultiEditFailure& e) {
        qCCritical(lcVelmoraTool).noquote() << "❌ Multi-edit failed: " + e.message();
        ToolMetadata metadata;
        metadata.extra = Json{{"error", e.message()}};
        co_return ToolExecutionResult(
            QStringLiteral("MultiEdit Failed"),
            "Multi-edit failed: " + e.message() + "\n\nChanges have been rolled back.", metadata);
    } catch (const std::exception& e) {
        const QString text = toolErrorText(e);
        qCCritical(lcVelmoraTool).noquote() << "❌ Multi-edit failed: " + text;
        ToolMetadata metadata;
        metadata.extra = Json{{"error", text}};
        co_return ToolExecutionResult(QStringLiteral("MultiEdit Failed"),
                                      "Multi-edit failed: " + text, metadata);
    }
}

QCoro::Task<QString> MultiEditTool::physicalPathOf(QString path,
                                                   std::shared_ptr<VFSContext> vfs) const {
    QCoro::Task<QString> resolving =
        resolveToolPath(localPath(path, vfs.get()), vfs, _workingDirectory);
    co_return co_await std::move(resolving);
}

QCoro::Task<ToolExecutionResult> MultiEditTool::run(QList<Edit> edits, bool dryRun,
                                                    ToolContext context) {
    const std::shared_ptr<VFSContext> vfs = context.hasVFS() ? context.vfsContext : nullptr;

    // Where every file lies, before any is read.
    std::vector<Backup> backups;
    QList<qsizetype> backupOfEdit;
    for (const Edit& edit : edits) {
        if (vfs && vfs->isReadOnly(edit.filePath))
            throw MultiEditFailure("Cannot edit read-only path: " + edit.filePath);
        QCoro::Task<QString> resolving = physicalPathOf(edit.filePath, vfs);
        const QString physical = co_await std::move(resolving);
        const QString real = resolveLinks(physical).value_or(physical);
        qsizetype index = 0;
        while (index < qsizetype(backups.size()) &&
               backups[index].realPath.compare(real, fileSystemCaseSensitivity()) != 0)
            ++index;
        if (index == qsizetype(backups.size())) {
            if (!QFileInfo(physical).isFile())
                throw MultiEditFailure("File not found: " + edit.filePath);
            backups.push_back(Backup{edit.filePath, physical, real, {}, {}});
        }
        backupOfEdit.append(index);
    }
    for (const Backup& backup : backups) {
        if (const std::optional<QString> blocked = writeBlockReason(backup.requestedPath, {}))
            co_return ToolExecutionResult::error(*blocked, QStringLiteral("Write Blocked"));
    }
    if (!dryRun) {
        QStringList targets;
        for (const Backup& backup : backups)
            targets.append(permissionTarget(backup.physicalPath, vfs.get(), _workingDirectory));
        QCoro::Task<std::optional<QString>> asking =
            askFilePermissions(_gate, QStringLiteral("write"), targets, id());
        if (const std::optional<QString> refusal = co_await std::move(asking))
            co_return ToolExecutionResult::error(*refusal, QStringLiteral("Permission Denied"));
        for (const Backup& backup : backups) {
            QCoro::Task<> reconfirming =
                reconfirmToolPath(localPath(backup.requestedPath, vfs.get()), backup.physicalPath,
                                  vfs, _workingDirectory);
            co_await std::move(reconfirming);
        }
    }

    QCoro::Task<std::shared_ptr<FileSystemAdapter>> adapting = fileAdapter(vfs);
    const std::shared_ptr<FileSystemAdapter> adapter = co_await std::move(adapting);
    for (Backup& backup : backups) {
        QCoro::Task<QString> reading = adapter->readFileAsString(backup.physicalPath);
        backup.originalContent = co_await std::move(reading);
        backup.modifiedContent = backup.originalContent;
    }

    // Every replacement in memory.
    QStringList report;
    for (qsizetype i = 0; i < edits.size(); ++i) {
        const Edit& edit = edits[i];
        Backup& backup = backups[backupOfEdit[i]];
        const qsizetype at = backup.modifiedContent.indexOf(edit.oldText);
        const QString replaced =
            at < 0 ? backup.modifiedContent
                   : QString(backup.modifiedContent).replace(at, edit.oldText.size(), edit.newText);
        if (replaced == backup.modifiedContent) {
            throw MultiEditFailure("Old text not found in " + edit.filePath + ": \"" +
                                   shortened(edit.oldText) + "\"");
        }
        backup.modifiedContent = replaced;
        report.append("✅ Prepared: " + edit.filePath);
        const qsizetype count = occurrences(backup.originalContent, edit.oldText);
        if (count > 1) {
            report.append("⚠️ Warning: Old text appears " + QString::number(count) +
                          " times, only first occurrence replaced");
        }
    }
    for (const Backup& backup : backups) {
        if (const std::optional<QString> blocked =
                writeBlockReason(backup.requestedPath, backup.modifiedContent.toUtf8()))
            co_return ToolExecutionResult::error(*blocked, QStringLiteral("Write Blocked"));
    }

    if (!dryRun) {
        std::vector<Backup> written;
        std::exception_ptr failure;
        QString failureText;
        for (const Backup& backup : backups) {
            try {
                QCoro::Task<> writing =
                    adapter->writeFileAsString(backup.physicalPath, backup.modifiedContent);
                co_await std::move(writing);
            } catch (const std::exception& e) {
                failure = std::current_exception();
                failureText = toolErrorText(e);
                break;
            }
            written.push_back(backup);
        }
        if (failure) {
            qCWarning(lcVelmoraTool).noquote()
                << "⚠️ Rolling back changes due to error: " + failureText;
            QCoro::Task<> restoring = rollBack(std::move(written));
            co_await std::move(restoring);
            std::rethrow_exception(failure);
        }
    }

    qCInfo(lcVelmoraTool).noquote()
        << "✅ Multi-edit completed: " + QString::number(edits.size()) + " edits";
    ToolMetadata metadata;
    metadata.extra = Json{{"edits_count", edits.size()}, {"dry_run", dryRun}};
    if (vfs) {
        Json files = Json::array();
        for (const Backup& backup : backups) files.push_back(backup.requestedPath);
        metadata.extra["files_modified"] = files;
    }
    const QString lines = report.join(u'\n');
    const QString output =
        dryRun ? "Dry-run completed:\n" + lines + "\n\nNo files were modified." : lines;
    co_return ToolExecutionResult(QStringLiteral("MultiEdit Completed"), output, metadata);
}

}  // namespace velmora
