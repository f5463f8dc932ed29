#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/tool/tool_definition.h"

namespace velmora {

class PermissionGate;

// The "write_file" tool: creates or replaces a file's text, atomically, with its missing folders.
// Paths that name no reserved workspace folder go below "artifacts"; in VFS mode a read-only
// place (tested on the resolved place) is refused, in traditional mode "inbox"/"archived" are
// redirected to "artifacts" and every path is confined to `workingDirectory` (none refuses all).
// The write policy is enforced ("Write Blocked") and the permission gate asked ("create" for a
// new file, "write" for an existing one) before the file is touched. Reports the size and a line
// diff; writes a citation sidecar beside a text with footnotes. Arguments that arrived as
// {"raw": text} are recovered by decoding the two JSON strings; a cut-off content is refused.
// Every failure is an error result. UI thread; files are written on a worker thread.
class WriteTool : public ToolDefinition {
public:
    WriteTool(std::optional<QString> workingDirectory, std::shared_ptr<PermissionGate> gate);

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

    // The decoded JSON string after "<key>": in `raw`, or nullopt when it is missing or cut off.
    static std::optional<QString> rawString(const QString& raw, const QString& key);
    // The path the tool writes for a requested one, before resolution: with a VFS (`vfs`) a
    // plain path that names no reserved folder goes below workspace://artifacts/; without one,
    // read-only inputs and unreserved relative paths go below "artifacts".
    static QString targetPath(const QString& requested, bool vfs);

private:
    QCoro::Task<ToolExecutionResult> write(QString path, QString content, ToolContext context);

    std::optional<QString> _workingDirectory;
    std::shared_ptr<PermissionGate> _gate;
};

}  // namespace velmora
