#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "velmora/core/agent/agent_result.h"
#include "velmora/core/agent/velmic_agent.h"

namespace velmora {

class AgentExecutor;
class AgentRegistry;

// Finds an agent in a registry and runs it through an executor. UI thread only.
class AgentService {
public:
    AgentService(std::shared_ptr<AgentExecutor> executor, std::shared_ptr<AgentRegistry> registry);

    std::optional<VelmicAgent> getAgent(const QString& agentId) const;
    // The executor's run of the agent on the task with at most 2048 tokens and the agent's own
    // model; its result, successful or not, unchanged.
    QCoro::Task<AgentResult> executeAgent(VelmicAgent agent, QString task);

    const std::shared_ptr<AgentExecutor>& executor() const { return _executor; }

private:
    std::shared_ptr<AgentExecutor> _executor;
    std::shared_ptr<AgentRegistry> _registry;
};

}  // namespace velmora
