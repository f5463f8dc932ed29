#pragma once

#include <QCoroTask>
#include <QList>

#include "framework/data/network/http/base_api.h"
#include "models/task/task_timer.h"
#include "models/task/task_trigger.h"

namespace models {

// The workbench's task operations. Stateless; a failure goes through onError and is thrown
// again.
class TaskApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // Moves one task to `status`; yields the number of tasks changed.
    QCoro::Task<qint64> changeUserTaskStatus(qint64 taskId, qint64 status);
    // The task triggers and timers of the configured product line.
    QCoro::Task<QList<TaskTrigger>> queryTaskTriggerList();
    QCoro::Task<QList<TaskTimer>> queryTaskTimerList();
};

}  // namespace models
