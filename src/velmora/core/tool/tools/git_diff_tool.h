#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "velmora/core/tool/tool_definition.h"

namespace velmora {

// The "git_diff" tool: the unstaged (or staged) diff of the tree or of one file, in a folder
// inside the root (see commandDirectory), cut to maxLines lines with a note saying so. git runs
// without a shell, hooks or prompts, under a 120 s limit (see runGit). A failing git is an
// error result. UI thread.
class GitDiffTool : public ToolDefinition {
public:
    explicit GitDiffTool(std::optional<QString> workingDirectory);

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

private:
    QCoro::Task<ToolExecutionResult> diff(std::optional<QString> file, bool staged, qint64 maxLines,
                                          QString directory);

    std::optional<QString> _workingDirectory;
};

}  // namespace velmora
