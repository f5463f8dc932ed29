#pragma once

#include <QCoroTask>
#include <QString>

#include "framework/data/network/http/base_api.h"

namespace widgets {

// Issues research tasks to a subject, a whole group or one user. Stateless. Each call yields the
// text of the reply's `data`; any failure (HTTP, envelope, a `data` that is no text) goes
// through onError and is thrown again. Nothing is retried.
class EmaApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // taskExecuteType 1 one-time, 2 resident; aliveTime in milliseconds, 0 without limit;
    // `phase` the subject's current phase code.
    QCoro::Task<QString> distributeSubjectTask(qint64 subjectId, qint64 groupId, qint64 jsonId,
                                               qint64 flowType, qint64 parentId, qint64 nodeId,
                                               qint64 taskExecuteType, qint64 aliveTime,
                                               qint64 pushWithMsg, QString phase);
    // Every member of the group; sends productLine 1 and taskCanRepeat 1.
    QCoro::Task<QString> distributeUserGroupTask(qint64 groupId, qint64 jsonId, qint64 flowType,
                                                 qint64 parentId, qint64 nodeId,
                                                 qint64 taskExecuteType, qint64 aliveTime,
                                                 qint64 pushWithMsg);
    // A one-time task without time limit outside any navigation.
    QCoro::Task<QString> distributeUserSingleTask(qint64 userId, qint64 twinId, qint64 groupId,
                                                  qint64 jsonId, qint64 flowType,
                                                  qint64 pushWithMsg);

private:
    QCoro::Task<QString> send(QString url, framework::Json body);
};

}  // namespace widgets
