#pragma once

#include <QString>

#include "velmora/core/tool/tool_definition.h"

namespace agent_benches {

// "scholar_dataset_profile": a read-only profile of the workspace's CSV batches, one file named
// by the agent or every batch of a group or subject under "row". Reads and statistics run on a
// worker thread; the tool keeps no state between calls and never writes.
class ScholarDatasetProfileTool : public velmora::ToolDefinition {
public:
    explicit ScholarDatasetProfileTool(QString workspaceRoot);

    QString id() const override;
    QString description() const override;
    framework::Json inputSchema() const override;
    bool validateParameters(const framework::Json& params) const override;
    QCoro::Task<velmora::ToolExecutionResult> execute(framework::Json params,
                                                      velmora::ToolContext context) override;

private:
    QString _workspaceRoot;
};

}  // namespace agent_benches
