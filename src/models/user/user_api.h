#pragma once

#include <QCoroTask>

#include "framework/core/json/json.h"
#include "framework/models/user/user_task.h"

namespace models {

// The user-task calls of the backend that the agent runtime makes. Registered in the service
// locator; a failure is reported through the API's error hook and rethrown.
class UserApi {
public:
    virtual ~UserApi() = default;

    // Posts the task map as the body of "/user/addUserTask"; completes with the created task.
    virtual QCoro::Task<framework::UserTask> addUserTask(framework::Json task) = 0;
};

}  // namespace models
