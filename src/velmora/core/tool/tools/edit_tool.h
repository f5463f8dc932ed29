#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/tool/tool_definition.h"

namespace velmora {

class PermissionGate;

// The "edit_file" tool: replaces the first occurrence of an exact text in an existing file and
// writes the file atomically. In VFS mode read-only places are refused; in traditional mode the
// path is confined to `workingDirectory` (none refuses every path). The write policy is enforced
// ("Write Blocked") and the permission gate asked ("write") before the file is read. Every
// failure is an error result and leaves the file as it was. UI thread; the file is read and
// written on a worker thread.
class EditTool : public ToolDefinition {
public:
    EditTool(std::optional<QString> workingDirectory, std::shared_ptr<PermissionGate> gate);

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

private:
    QCoro::Task<ToolExecutionResult> edit(QString path, QString oldText, QString newText,
                                          ToolContext context);

    std::optional<QString> _workingDirectory;
    std::shared_ptr<PermissionGate> _gate;
};

}  // namespace velmora
