#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/tool/tool_definition.h"

namespace velmora {

class PermissionGate;

// The "grep" tool: the lines matching a regular expression in the text files below a root
// (optionally only those whose relative path matches a glob), as "path:line" and the trimmed
// line, at most maxResults of them. The root is resolved by the VFS (default "workspace://"), or
// confined to `workingDirectory` (the default root; none refuses every root). Links are never
// followed; files the permission gate does not let be read, and files that are not UTF-8 text,
// are skipped without asking. An invalid expression or file pattern is the error result
// "Invalid regex". UI thread; the walk, the reads and the matching run on a worker.
class GrepTool : public ToolDefinition {
public:
    GrepTool(std::optional<QString> workingDirectory, std::shared_ptr<PermissionGate> gate);

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

private:
    struct Request;
    QCoro::Task<ToolExecutionResult> search(std::shared_ptr<const Request> request,
                                            ToolContext context);

    std::optional<QString> _workingDirectory;
    std::shared_ptr<PermissionGate> _gate;
};

}  // namespace velmora
