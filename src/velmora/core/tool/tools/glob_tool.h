#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "velmora/core/tool/tool_definition.h"

namespace velmora {

// The "glob" tool: the files below a root whose "/"-separated relative path matches a glob
// pattern, as a report for the model (the matches, a summary by folder when there are many, or
// a sample of existing files with advice when none match). The root is resolved by the VFS
// (default "workspace://", where "**/x" also finds x directly in the root), or confined to
// `workingDirectory` (the default root; none refuses every root). Links are never followed.
// Every outcome but a failure is a plain result titled "Glob search". UI thread; the walk and
// the matching run on a worker.
class GlobTool : public ToolDefinition {
public:
    explicit GlobTool(std::optional<QString> workingDirectory);

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

private:
    QCoro::Task<ToolExecutionResult> search(QString pattern, std::optional<QString> path,
                                            ToolContext context);

    std::optional<QString> _workingDirectory;
};

}  // namespace velmora
