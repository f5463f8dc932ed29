#pragma once

#include <QString>
#include <memory>

#include "velmora/core/tool/tool_definition.h"

namespace agent_benches {

class ScholarDraftController;

// "deliver_scholar_artifact": checks a research agent's delivery envelope and the workspace files
// it cites, and opens the artifact as an unsaved draft in the runtime's draft controller. Never
// writes a file. A cited source counts only as a regular file inside the workspace, reached
// without a link.
class DeliverScholarArtifactTool : public velmora::ToolDefinition {
public:
    DeliverScholarArtifactTool(std::shared_ptr<ScholarDraftController> drafts,
                               QString workspacePath);

    QString id() const override;
    QString description() const override;
    framework::Json inputSchema() const override;
    bool validateParameters(const framework::Json& params) const override;
    QCoro::Task<velmora::ToolExecutionResult> execute(framework::Json params,
                                                      velmora::ToolContext context) override;

private:
    // The first cited path that is not a regular file inside the workspace; empty when none.
    QString firstMissingSource(const QStringList& paths) const;

    std::shared_ptr<ScholarDraftController> _drafts;
    QString _workspacePath;
};

}  // namespace agent_benches
