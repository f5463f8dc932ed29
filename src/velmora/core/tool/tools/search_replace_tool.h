#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/tool/tool_definition.h"

namespace velmora {

class PermissionGate;

// The "search_and_replace" tool: finds a literal text (case-insensitive on request) or a regular
// expression (with "$1", "${n}", "$&", "$$" in the replacement) on the lines of the text files
// under a root, previews each changed line and, unless it is a dry run (the default), writes
// every changed file, line by line exactly as previewed. The root is resolved by the VFS, or
// confined to `workingDirectory` (none refuses every root). Files the permission gate does not
// let be read are skipped without asking; before writing, the write policy ("Write Blocked")
// and the gate ("write", asked once for all changed files) may refuse the whole call, and
// read-only places are skipped. Writes are atomic, one file at a time. UI thread; the walk, the
// matching, the reads and the writes run on a worker.
class SearchReplaceTool : public ToolDefinition {
public:
    SearchReplaceTool(std::optional<QString> workingDirectory,
                      std::shared_ptr<PermissionGate> gate);

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

private:
    struct Request;
    QCoro::Task<ToolExecutionResult> run(std::shared_ptr<const Request> request,
                                         ToolContext context);

    std::optional<QString> _workingDirectory;
    std::shared_ptr<PermissionGate> _gate;
};

}  // namespace velmora
