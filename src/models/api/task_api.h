#pragma once

#include <QCoroTask>

#include "framework/data/network/http/base_api.h"

namespace models {

// The workbench's task operations. Stateless; a failure goes through onError and is thrown
// again.
class TaskApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // Moves one task to `status`; yields the number of tasks changed.
    QCoro::Task<qint64> changeUserTaskStatus(qint64 taskId, qint64 status);
};

}  // namespace models
