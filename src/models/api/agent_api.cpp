#include "models/api/agent_api.h"

#include "framework/data/network/endpoints.h"

namespace models {

namespace {

QString withSegments(QString path, std::initializer_list<qint64> values) {
    for (qint64 v : values) path += u'/' + QString::number(v);
    return path;
}

}  // namespace

QCoro::Task<StudioAgent> AgentApi::addStudioAgent(QString jsonText) {
    return decodeData<StudioAgent>(
        dioClient().post(framework::Endpoints::addStudioAgent(), std::move(jsonText)),
        &StudioAgent::fromJson);
}

QCoro::Task<QList<StudioAgent>> AgentApi::queryStudioAgentsByProject(qint64 projectId,
                                                                     int productLine) {
    return decodeData<QList<StudioAgent>>(
        dioClient().get(withSegments(framework::Endpoints::queryMerchantStudioAgents(),
                                     {projectId, productLine})),
        [](const framework::Json& data) {
            return framework::json::toList<StudioAgent>(data, "data", &StudioAgent::fromJson);
        });
}

QCoro::Task<StudioAgent> AgentApi::queryStudioAgent(qint64 agentId) {
    return decodeData<StudioAgent>(
        dioClient().get(withSegments(framework::Endpoints::queryStudioAgent(), {agentId})),
        &StudioAgent::fromJson);
}

QCoro::Task<StudioAgent> AgentApi::putAgent(QString path, qint64 agentId, qint64 value) {
    return decodeData<StudioAgent>(dioClient().put(withSegments(path, {agentId, value})),
                                   &StudioAgent::fromJson);
}

QCoro::Task<StudioAgent> AgentApi::reviewStudioAgent(qint64 agentId, qint64 review) {
    return putAgent(framework::Endpoints::reviewStudioAgent(), agentId, review);
}

QCoro::Task<StudioAgent> AgentApi::updateStudioAgentStatus(qint64 agentId, qint64 status) {
    return putAgent(framework::Endpoints::updateStudioAgentStatus(), agentId, status);
}

QCoro::Task<StudioAgent> AgentApi::updateStudioAgentSubscribe(qint64 agentId, qint64 subscribe) {
    return putAgent(framework::Endpoints::updateStudioAgentSubscribe(), agentId, subscribe);
}

QCoro::Task<StudioAgent> AgentApi::updateStudioAgentTemplate(qint64 agentId, qint64 templateId) {
    return putAgent(framework::Endpoints::updateStudioAgentTemplate(), agentId, templateId);
}

QCoro::Task<StudioAgent> AgentApi::updateStudioAgentInterval(qint64 agentId, qint64 intervalMs) {
    return putAgent(framework::Endpoints::updateStudioAgentInterval(), agentId, intervalMs);
}

QCoro::Task<StudioAgent> AgentApi::updateStudioAgentTask(qint64 agentId, qint64 timerId) {
    return putAgent(framework::Endpoints::updateStudioAgentTask(), agentId, timerId);
}

QCoro::Task<StudioAgent> AgentApi::updateStudioAgentTriggers(qint64 agentId, QString keys) {
    framework::Json body = {{"triggers", keys}};
    return decodeData<StudioAgent>(
        dioClient().put(withSegments(framework::Endpoints::updateStudioAgentTriggers(), {agentId}),
                        std::move(body)),
        &StudioAgent::fromJson);
}

}  // namespace models
