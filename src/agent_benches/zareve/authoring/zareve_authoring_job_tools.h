#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "agent_benches/zareve/production/zareve_pipeline_job.h"
#include "velmora/core/tool/tool_definition.h"

namespace agent_benches {

// "zareve_get_job": the latest event of a job.
class ZareveGetJobTool : public velmora::ToolDefinition {
public:
    explicit ZareveGetJobTool(std::shared_ptr<PipelineJobPort> jobPort);
    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<velmora::ToolExecutionResult> execute(Json params,
                                                      velmora::ToolContext context) override;

private:
    std::shared_ptr<PipelineJobPort> _jobPort;
};

// "zareve_run_pipeline": starts a local validation job. Its refusals carry
// "zareveTaskFailureCode" for the task failure bridge.
class ZareveRunPipelineTool : public velmora::ToolDefinition {
public:
    explicit ZareveRunPipelineTool(std::shared_ptr<PipelineJobPort> jobPort);
    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<velmora::ToolExecutionResult> execute(Json params,
                                                      velmora::ToolContext context) override;

private:
    std::shared_ptr<PipelineJobPort> _jobPort;
};

}  // namespace agent_benches
