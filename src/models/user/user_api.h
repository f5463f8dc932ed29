#pragma once

#include <QCoroTask>
#include <QList>

#include "framework/core/json/json.h"
#include "framework/models/user/user_task.h"
#include "models/engine/info/node/chat_node_info.h"
#include "models/nodes/quiz_explain_item_data.h"
#include "models/nodes/quiz_result_map.h"

namespace models {

// The user calls of the backend that the agent runtime and the questionnaire engine make.
// Registered in the service locator; a failure is reported through the API's error hook and
// rethrown.
class UserApi {
public:
    virtual ~UserApi() = default;

    // Posts the task map as the body of "/user/addUserTask"; completes with the created task.
    virtual QCoro::Task<framework::UserTask> addUserTask(framework::Json task) = 0;

    // Posts {resultMap, nodeList} to "/user/settle": the answers by dimension and every node of
    // the flow; completes with one result per dimension as the server scored them.
    virtual QCoro::Task<QList<QuizExplainItemData>> settle(
        QuizResultMap resultMap, QList<engine::ChatNodeInfo> nodeList) = 0;
};

}  // namespace models
