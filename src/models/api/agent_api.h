#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "framework/data/network/http/base_api.h"
#include "models/studio/studio_agent.h"

namespace models {

// The studio agents: creation from a form's JSON text, the lists and one agent, and the changes
// of the agent bench. Every operation yields the agent as the server answers; every failure goes
// through onError and is thrown again.
class AgentApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<StudioAgent> addStudioAgent(QString jsonText);
    // The agents of one project (-1: the tenant's) and product line.
    QCoro::Task<QList<StudioAgent>> queryStudioAgentsByProject(qint64 projectId, int productLine);
    QCoro::Task<StudioAgent> queryStudioAgent(qint64 agentId);
    // `review` 1 passed, 0 not.
    QCoro::Task<StudioAgent> reviewStudioAgent(qint64 agentId, qint64 review);
    QCoro::Task<StudioAgent> updateStudioAgentStatus(qint64 agentId, qint64 status);
    // `subscribe` 1 open, 0 closed.
    QCoro::Task<StudioAgent> updateStudioAgentSubscribe(qint64 agentId, qint64 subscribe);
    // `templateId` -1 unlinks.
    QCoro::Task<StudioAgent> updateStudioAgentTemplate(qint64 agentId, qint64 templateId);
    QCoro::Task<StudioAgent> updateStudioAgentInterval(qint64 agentId, qint64 intervalMs);
    // `timerId` -1 unlinks.
    QCoro::Task<StudioAgent> updateStudioAgentTask(qint64 agentId, qint64 timerId);
    // `keys`: the trigger keys joined by ",".
    QCoro::Task<StudioAgent> updateStudioAgentTriggers(qint64 agentId, QString keys);

private:
    QCoro::Task<StudioAgent> putAgent(QString path, qint64 agentId, qint64 value);
};

}  // namespace models
