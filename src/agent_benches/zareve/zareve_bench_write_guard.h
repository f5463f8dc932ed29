#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

#include "velmora/core/tool/tool_definition.h"

namespace velmora {
class PermissionGate;
class WriteTool;
}  // namespace velmora

namespace agent_benches {

using framework::Json;

// The bench's "write_file": the workspace's write tool, allowed only to write below artifacts/,
// drafts/ and working/ of the library workspace, so the agent cannot rewrite the bench's own
// records (reviews, batches, the frozen plan, kb.json, the ledger). The target is resolved as
// the write tool would resolve it (workspace:// and links followed); anything else is the error
// result "zareve_bench.file_write_denied".
class ZareveGuardedWriteTool : public velmora::ToolDefinition {
public:
    static const QString kDeniedCode;  // "zareve_bench.file_write_denied"

    ZareveGuardedWriteTool(QString workspacePath, std::shared_ptr<velmora::PermissionGate> gate);
    ~ZareveGuardedWriteTool() override;

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<velmora::ToolExecutionResult> execute(Json params,
                                                      velmora::ToolContext context) override;

private:
    QCoro::Task<bool> allows(QString requested, velmora::ToolContext context) const;

    QString _workspacePath;
    std::shared_ptr<velmora::WriteTool> _write;
};

}  // namespace agent_benches
