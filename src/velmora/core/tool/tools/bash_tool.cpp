#include "velmora/core/tool/tools/bash_tool.h"

#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "framework/core/json/json.h"
#include "framework/utils/text_cut.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/core/tool/tools/command_directory.h"
#include "velmora/core/tool/tools/file_tool_paths.h"
#include "velmora/core/tool/tools/folder_confinement.h"
#include "velmora/core/vfs/vfs_context.h"

namespace velmora {

namespace json = framework::json;

namespace {

constexpr qint64 kDefaultTimeoutMs = 120000;
constexpr qint64 kDefaultMaxOutput = 100000;

const QStringList& bashVirtualPrefixes() {
    static const QStringList prefixes = {QStringLiteral("workspace://"),
                                         QStringLiteral("external://"), QStringLiteral("temp://"),
                                         QStringLiteral("skill://")};
    return prefixes;
}

ToolExecutionResult executionFailed(const QString& text) {
    qCCritical(lcVelmoraTool).noquote() << "❌ Bash command execution failed: " + text;
    return ToolExecutionResult::error("Command execution failed: " + text,
                                      QStringLiteral("Execution failed"));
}

// The folders a command may use inside the application's own: its workspace, the command's
// folder and the folders the VFS lends the call.
QStringList openFolders(const QString& home, const QString& directory, const VFSContext* vfs) {
    QStringList open = {home, directory};
    if (!vfs || !vfs->isInitialized()) return open;
    for (const ExternalDirectory& folder : vfs->getExternalDirs()) open.append(folder.physicalPath);
    for (const SkillDirectory& folder : vfs->getSkillDirs()) open.append(folder.physicalPath);
    return open;
}

// The application's data, config and cache folders, out of the command's reach. Null where the
// kernel offers no Landlock (said once in the log); throws when it does but the rule set fails.
std::shared_ptr<const FolderConfinement> commandConfinement(const QStringList& open) {
    const QStringList hidden = {QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                                QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
                                UnifiedPathService::instance().getAppDataRoot()};
    QString why;
    std::shared_ptr<const FolderConfinement> confinement =
        FolderConfinement::hiding(hidden, open, &why);
    if (confinement) return confinement;
    if (FolderConfinement::landlockVersion() > 0)
        throw std::runtime_error("the command could not be confined: " + why.toStdString());
    static bool told = false;
    if (!told) {
        told = true;
        qCWarning(lcVelmoraTool).noquote()
            << "⚠️ Commands can reach the application's folders (non-fatal): " + why;
    }
    return nullptr;
}

}  // namespace

BashTool::BashTool(std::optional<QString> workingDirectory, std::shared_ptr<PermissionGate> gate)
    : _workingDirectory(std::move(workingDirectory)), _gate(std::move(gate)) {}

QString BashTool::id() const { return QStringLiteral("bash"); }

QString BashTool::description() const {
    return QStringLiteral(
        "Execute bash commands in the project directory. The command will be executed in a bash "
        "shell. Output is limited to prevent memory issues with large outputs. Commands are "
        "subject to permission checks. Paths with spaces must be quoted.");
}

Json BashTool::inputSchema() const {
    return Json{
        {"type", "object"},
        {"properties",
         {{"command", {{"type", "string"}, {"description", "The bash command to execute"}}},
          {"workdir",
           {{"type", "string"},
            {"description", "Working directory (optional, defaults to current directory)"}}},
          {"timeout",
           {{"type", "number"},
            {"description", "Timeout in milliseconds (optional, defaults to 120000 = 2 minutes)"}}},
          {"maxOutput",
           {{"type", "number"},
            {"description", "Maximum output bytes (optional, defaults to 100000)"}}}}},
        {"required", {"command"}}};
}

bool BashTool::validateParameters(const Json& params) const {
    if (!params.contains("command")) return false;
    return !json::requireString(params, "command").isEmpty();
}

QString BashTool::_truncateOutput(const CapturedOutput& output, qsizetype limit) {
    if (output.length == 0) return QStringLiteral("<bash complete=\"true\">(no output)</bash>\n");
    if (limit < 0) {
        throw std::out_of_range(QStringLiteral("Invalid value: Not in inclusive range 0..%1: %2")
                                    .arg(output.length)
                                    .arg(limit)
                                    .toStdString());
    }
    if (output.length <= limit) {
        return "<bash complete=\"true\" bytes=\"" + QString::number(output.length) + "\">\n" +
               output.kept + "\n</bash>\n";
    }
    QStringList pieces = framework::cutText(output.kept, limit).split(u'\n');
    if (pieces.size() > 1) pieces.removeLast();
    return "<bash complete=\"false\" bytes=\"" + QString::number(output.length) +
           "\" truncated=\"" + QString::number(output.length - limit) + "\">\n" +
           pieces.join(u'\n') + "\n</bash>\n";
}

QString BashTool::_transformOutputPaths(QString text, const VFSContext* vfs) {
    if (!vfs || !vfs->isInitialized() || text.isEmpty()) return text;
    QStringList roots = {vfs->workspaceRoot()};
    for (const ExternalDirectory& directory : vfs->getExternalDirs())
        roots.append(directory.physicalPath);
    for (const SkillDirectory& directory : vfs->getSkillDirs())
        roots.append(directory.physicalPath);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& root : roots) {
        if (root.isEmpty() || !text.contains(root)) continue;
        if (const std::optional<QString> virtualRoot = vfs->toVirtualPath(root))
            text.replace(root, *virtualRoot);
    }
    return text;
}

QCoro::Task<ToolExecutionResult> BashTool::execute(Json params, ToolContext context) {
    const QString command = json::requireString(params, "command");
    const std::optional<QString> workdir = json::optString(params, "workdir");
    const qint64 timeout = json::optWholeInt(params, "timeout").value_or(kDefaultTimeoutMs);
    const qint64 maxOutput = json::optWholeInt(params, "maxOutput").value_or(kDefaultMaxOutput);
    qCInfo(lcVelmoraTool).noquote() << "🔧 Executing bash command: " + command;

    for (const QString& prefix : bashVirtualPrefixes()) {
        if (!command.contains(prefix)) continue;
        qCWarning(lcVelmoraTool).noquote()
            << "⛔ Bash command contains VFS path (" + prefix + "): " + command;
        co_return ToolExecutionResult::error("Cannot use bash with VFS virtual paths (e.g. " +
                                                 prefix +
                                                 "...).\nUse the appropriate VFS tools instead:\n"
                                                 "  • read_file  — read file contents\n"
                                                 "  • write_file — write/create files\n"
                                                 "  • glob       — list/search files\n"
                                                 "  • grep       — search file contents",
                                             QStringLiteral("Invalid bash command"));
    }

    const std::shared_ptr<VFSContext> vfs = context.hasVFS() ? context.vfsContext : nullptr;
    QString directory;
    std::optional<QString> placeFailure;
    try {
        QCoro::Task<QString> placing = commandDirectory(workdir, vfs, _workingDirectory);
        directory = co_await std::move(placing);
    } catch (const std::exception& e) {
        placeFailure = toolErrorText(e);
    }
    if (placeFailure) co_return executionFailed(*placeFailure);

    QCoro::Task<std::optional<QString>> asking =
        askFilePermission(_gate, QStringLiteral("bash"), command, id());
    if (const std::optional<QString> refusal = co_await std::move(asking))
        co_return ToolExecutionResult::error(*refusal, QStringLiteral("Permission Denied"));

    const QString home =
        vfs && vfs->isInitialized() ? vfs->workspaceRoot() : _workingDirectory.value_or(directory);
    std::shared_ptr<const FolderConfinement> confinement;
    try {
        confinement = commandConfinement(openFolders(home, directory, vfs.get()));
    } catch (const std::exception& e) {
        placeFailure = QString::fromUtf8(e.what());
    }
    if (placeFailure) co_return executionFailed(*placeFailure);

    qCDebug(lcVelmoraTool).noquote() << "Working directory: " + directory;
    qCDebug(lcVelmoraTool).noquote() << "Executing command with bash -c: " + command;
    ProcessRequest request;
    request.program = QStringLiteral("bash");
    request.arguments = {QStringLiteral("-c"), command};
    request.workingDirectory = directory;
    request.environment = restrictedEnvironment();
    request.environment.insert(QStringLiteral("HOME"), home);
    request.confinement = std::move(confinement);
    request.timeout = std::chrono::milliseconds(timeout);
    request.standardOutputLimit = maxOutput;
    request.standardErrorLimit = maxOutput / 10;
    request.cancel = context.cancel;
    QCoro::Task<ProcessOutcome> running = runProcess(std::move(request));
    const ProcessOutcome outcome = co_await std::move(running);

    switch (outcome.end) {
        case ProcessOutcome::End::failedToStart:
            co_return executionFailed(outcome.failure);
        case ProcessOutcome::End::timedOut:
            qCWarning(lcVelmoraTool) << "⏱️ Bash command timed out";
            co_return ToolExecutionResult::error(
                "Command timed out after " + QString::number(timeout) + "ms",
                QStringLiteral("Command timed out"));
        case ProcessOutcome::End::cancelled:
            qCWarning(lcVelmoraTool) << "Bash command cancelled";
            co_return ToolExecutionResult::error(
                QStringLiteral("Command cancelled: the run was stopped."),
                QStringLiteral("Command cancelled"));
        case ProcessOutcome::End::exited:
            break;
    }
    qCDebug(lcVelmoraTool).noquote() << "Command exit code: " + QString::number(outcome.exitCode);
    if (outcome.standardError.length > 0)
        qCDebug(lcVelmoraTool).noquote() << "Command stderr: " + outcome.standardError.kept;

    QString standardOutput;
    QString standardError;
    try {
        standardOutput = _truncateOutput(outcome.standardOutput, maxOutput);
        standardError = _truncateOutput(outcome.standardError, maxOutput / 10);
    } catch (const std::exception& e) {
        co_return executionFailed(QString::fromUtf8(e.what()));
    }
    ToolMetadata metadata;
    metadata.extra =
        Json{{"exitCode", outcome.exitCode}, {"workdir", directory}, {"command", command}};
    if (outcome.exitCode != 0) {
        qCWarning(lcVelmoraTool).noquote()
            << "⚠️ Bash command failed with exit code " + QString::number(outcome.exitCode);
        QString output = standardError;
        if (outcome.standardOutput.length > 0) output += standardOutput;
        output += "Exit code: " + QString::number(outcome.exitCode);
        co_return ToolExecutionResult::error(_transformOutputPaths(output, vfs.get()),
                                             QStringLiteral("Command failed"),
                                             ToolErrorContinuation::returnToModel, metadata);
    }
    qCInfo(lcVelmoraTool) << "✅ Bash command completed successfully";
    co_return ToolExecutionResult(QStringLiteral("Command completed"),
                                  _transformOutputPaths(standardOutput, vfs.get()), metadata);
}

}  // namespace velmora
