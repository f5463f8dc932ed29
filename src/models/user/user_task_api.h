#pragma once

#include "framework/data/network/http/base_api.h"
#include "models/user/user_api.h"

namespace models {

// The user calls over the shared REST client: a failure (an envelope error, a reply of another
// shape) is reported through onError and thrown again.
class UserTaskApi : public framework::BaseAPI, public UserApi {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<framework::UserTask> addUserTask(framework::Json task) override;
    QCoro::Task<QList<QuizExplainItemData>> settle(QuizResultMap resultMap,
                                                   QList<engine::ChatNodeInfo> nodeList) override;
};

}  // namespace models
