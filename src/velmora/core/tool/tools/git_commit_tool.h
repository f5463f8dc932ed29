#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

#include "velmora/core/tool/tool_definition.h"

namespace velmora {

// The "git_commit" tool: stages the listed files ("git add -- <entry>", each on its own) or
// everything ("git add -A"), then commits with the message, in a folder inside the root (see
// commandDirectory). git runs without a shell, hooks or prompts, each invocation under a 120 s
// limit (see runGit). A clean tree is a plain "No changes to commit" result; every other
// failure is an error result. UI thread.
class GitCommitTool : public ToolDefinition {
public:
    explicit GitCommitTool(std::optional<QString> workingDirectory);

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

private:
    QCoro::Task<ToolExecutionResult> commit(QString message, std::optional<QStringList> files,
                                            QString directory);

    std::optional<QString> _workingDirectory;
};

}  // namespace velmora
