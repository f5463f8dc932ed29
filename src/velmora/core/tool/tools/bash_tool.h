#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/tool/tool_definition.h"
#include "velmora/core/tool/tools/process_runner.h"

namespace velmora {

class PermissionGate;
class VFSContext;

// The "bash" tool: runs one command line with "bash -c" in a folder inside the root (see
// commandDirectory), after the permission gate allowed the command ("bash"), under a time-out,
// with an allow-listed environment and no standard input. Standard output comes back in a
// tagged envelope limited to maxOutput characters, standard error (limited to a tenth of it)
// with it when the command fails; physical roots of the call's VFS are shown as virtual paths.
// A command naming a virtual path is refused without running. A timed-out or cancelled command
// is stopped with its whole process group. The command runs with the workspace as HOME and,
// where the kernel offers Landlock, can neither read nor write the application's data, config
// and cache folders (only the workspace and the VFS's folders inside them); where Landlock is
// offered but the rule set cannot be made, the command does not run. Every failure is an error
// result. UI thread.
class BashTool : public ToolDefinition {
public:
    BashTool(std::optional<QString> workingDirectory, std::shared_ptr<PermissionGate> gate);

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

    // The envelope of one stream: "(no output)" when empty, the whole text up to `limit`
    // characters, else its first `limit` characters without their last, possibly cut, line.
    // Throws std::out_of_range for a negative limit and a non-empty stream.
    static QString _truncateOutput(const CapturedOutput& output, qsizetype limit);
    // Every physical root of the VFS context (workspace, external and skill folders, longest
    // first) that occurs in `text` replaced by its virtual form.
    static QString _transformOutputPaths(QString text, const VFSContext* vfs);

private:
    std::optional<QString> _workingDirectory;
    std::shared_ptr<PermissionGate> _gate;
};

}  // namespace velmora
