#include "velmora/core/agent/agent_service.h"

#include "velmora/core/agent/agent_executor.h"
#include "velmora/core/agent/agent_logging.h"
#include "velmora/core/agent/agent_registry.h"

namespace velmora {

AgentService::AgentService(std::shared_ptr<AgentExecutor> executor,
                           std::shared_ptr<AgentRegistry> registry)
    : _executor(std::move(executor)), _registry(std::move(registry)) {}

std::optional<VelmicAgent> AgentService::getAgent(const QString& agentId) const {
    return _registry->getAgent(agentId);
}

QCoro::Task<AgentResult> AgentService::executeAgent(VelmicAgent agent, QString task) {
    qCInfo(lcVelmoraAgent).noquote() << QStringLiteral("Executing agent: ") + agent.name;
    AgentExecuteOptions options;
    options.maxTokens = 2048;
    const std::shared_ptr<AgentExecutor> executor = _executor;
    QCoro::Task<AgentResult> run = executor->execute(std::move(agent), std::move(task), options);
    co_return co_await std::move(run);
}

}  // namespace velmora
