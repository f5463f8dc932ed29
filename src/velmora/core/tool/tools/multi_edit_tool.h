#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/tool/tool_definition.h"

namespace velmora {

class PermissionGate;
class VFSContext;

// The "multiedit" tool: a list of exact-text replacements (the first occurrence each), over one
// or more files, applied as one unit. Every path is resolved and checked first (read-only places
// in VFS mode; confinement to `workingDirectory` in traditional mode, where a virtual path joins
// onto it too), then the write policy ("Write Blocked") and the permission gate ("write", asked
// once for all files) are applied, then the files are read and every replacement is made in
// memory; only then are the files written, atomically, in first-use order. A failing write puts
// back the original content of the files this call already wrote; a failure before that, and a
// dry run, write nothing. One file named in two ways is one working copy. Failures are plain
// results titled "MultiEdit Failed" (the policy and the gate answer error results). UI thread;
// files are read and written on a worker.
class MultiEditTool : public ToolDefinition {
public:
    MultiEditTool(std::optional<QString> workingDirectory, std::shared_ptr<PermissionGate> gate);

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

    // `text` itself up to 50 code units, else its first 50 (never half a pair) and "...".
    static QString shortened(const QString& text);

private:
    struct Edit {
        QString filePath;
        QString oldText;
        QString newText;
    };

    QCoro::Task<ToolExecutionResult> run(QList<Edit> edits, bool dryRun, ToolContext context);
    // Where a requested path lies: the VFS resolves it; otherwise a virtual path loses its
    // scheme (and the folder name of "external://" and "skill://") and every path is confined to
    // the working directory. Throws VFSException.
    QCoro::Task<QString> physicalPathOf(QString path, std::shared_ptr<VFSContext> vfs) const;

    std::optional<QString> _workingDirectory;
    std::shared_ptr<PermissionGate> _gate;
};

}  // namespace velmora
