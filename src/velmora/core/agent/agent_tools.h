#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/tool/tool_context.h"
#include "velmora/core/tool/tool_execution_result.h"

namespace velmora {

class ToolDefinition;
struct VelmicAgent;

// What an agent run needs of the tools of its context: the ones offered to the agent, the map
// every call carries, the calls themselves, and the bracket of one execution (begun, cancelled,
// ended) with the agent it runs. The tool manager implements it; the agent layer below it sees
// only this. UI thread only.
class AgentTools {
public:
    virtual ~AgentTools() = default;

    // The agent's tools and the host-granted ones, without the refused ones; every tool
    // without an agent.
    virtual QList<std::shared_ptr<ToolDefinition>> getToolsForAgent(
        const VelmicAgent* agent) const = 0;
    // The extra map a call carries before its execution id: the context map of the run's
    // scenario, or an empty map.
    virtual framework::Json callContextMap() const = 0;
    // Refusals are error results; an unknown tool, refused parameters and a fault of the tool
    // throw.
    virtual QCoro::Task<ToolExecutionResult> executeTool(QString toolId, framework::Json params,
                                                         ToolContext context) = 0;
    virtual void beginExecution(const QString& executionId) = 0;
    // Waiting calls of the execution end and later ones run nothing.
    virtual void cancelExecution(const QString& executionId) = 0;
    virtual void endExecution(const QString& executionId) = 0;
    virtual void updateActiveAgent(std::optional<QString> agentId) = 0;
};

}  // namespace velmora
