#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/tool/tool_definition.h"

namespace velmora {

class AgentExecutor;
class AgentRegistry;

// The "task" tool: hands a self-contained piece of work to a registered subagent, run to its end
// by the agent executor with the prompt as its only user message, and answers the subagent's
// output in a "<subagent_result>" block. The subagents (mode subagent, not hidden) are read from
// the registry whenever the description or the schema is built. Without an executor it answers
// a mock result. At most three subagent runs are active at once on one tool manager (the
// counter is the manager's), so a subagent that delegates cannot do so without end. The call's
// cancellation handle stops the subagent's run. The executor is held weakly (it holds the tool
// manager that holds this tool); a call after it is gone is an "Execution Error". UI thread only.
class TaskTool : public ToolDefinition {
public:
    static constexpr int nestingLimit = 3;

    TaskTool(std::shared_ptr<AgentRegistry> registry, std::shared_ptr<AgentExecutor> executor,
             std::shared_ptr<int> activeRuns, std::optional<QString> currentModelId = std::nullopt);

    // The chat's current model: "<provider>/<model>", or the bare model id.
    std::optional<QString> currentModelId;

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    // Throws JsonTypeError when "subagent_type" or "prompt" holds another JSON type.
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

    QList<VelmicAgent> _getAvailableSubagents() const;

private:
    std::shared_ptr<AgentRegistry> _registry;
    std::weak_ptr<AgentExecutor> _executor;
    bool _hasExecutor;
    std::shared_ptr<int> _activeRuns;
};

}  // namespace velmora
