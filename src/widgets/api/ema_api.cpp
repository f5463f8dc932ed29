#include "widgets/api/ema_api.h"

#include "framework/data/network/endpoints.h"

namespace widgets {

using framework::Endpoints;
using framework::Json;

QCoro::Task<QString> EmaApi::send(QString url, Json body) {
    return decodeData<QString>(dioClient().post(url, std::move(body)), [](const Json& data) {
        return framework::json::toString(data, "data");
    });
}

namespace {

// The keys every task body carries, in the order the three bodies share.
void putTask(Json& body, qint64 groupId, qint64 jsonId, qint64 flowType, qint64 parentId,
             qint64 nodeId, qint64 taskExecuteType, qint64 aliveTime, qint64 pushWithMsg) {
    body["groupId"] = groupId;
    body["jsonId"] = jsonId;
    body["flowType"] = flowType;
    body["parentId"] = parentId;
    body["nodeId"] = nodeId;
    body["taskExecuteType"] = taskExecuteType;
    body["aliveTime"] = aliveTime;
    body["pushWithMsg"] = pushWithMsg;
}

}  // namespace

QCoro::Task<QString> EmaApi::distributeSubjectTask(qint64 subjectId, qint64 groupId, qint64 jsonId,
                                                   qint64 flowType, qint64 parentId, qint64 nodeId,
                                                   qint64 taskExecuteType, qint64 aliveTime,
                                                   qint64 pushWithMsg, QString phase) {
    Json body = Json::object();
    body["subjectId"] = subjectId;
    putTask(body, groupId, jsonId, flowType, parentId, nodeId, taskExecuteType, aliveTime,
            pushWithMsg);
    body["phase"] = phase;
    return send(Endpoints::distributeSubjectTask(), std::move(body));
}

QCoro::Task<QString> EmaApi::distributeUserGroupTask(qint64 groupId, qint64 jsonId, qint64 flowType,
                                                     qint64 parentId, qint64 nodeId,
                                                     qint64 taskExecuteType, qint64 aliveTime,
                                                     qint64 pushWithMsg) {
    Json body = Json::object();
    putTask(body, groupId, jsonId, flowType, parentId, nodeId, taskExecuteType, aliveTime,
            pushWithMsg);
    body["productLine"] = 1;
    body["taskCanRepeat"] = 1;
    return send(Endpoints::distributeUserGroupTask(), std::move(body));
}

QCoro::Task<QString> EmaApi::distributeUserSingleTask(qint64 userId, qint64 twinId, qint64 groupId,
                                                      qint64 jsonId, qint64 flowType,
                                                      qint64 pushWithMsg) {
    Json body = Json::object();
    body["userId"] = userId;
    body["twinId"] = twinId;
    putTask(body, groupId, jsonId, flowType, -1, -1, 1, 0, pushWithMsg);
    body["productLine"] = 1;
    return send(Endpoints::distributeSingleTask(), std::move(body));
}

}  // namespace widgets
