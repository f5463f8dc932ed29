#include "models/user/user_task_api.h"

#include "framework/data/network/endpoints.h"

namespace models {

QCoro::Task<framework::UserTask> UserTaskApi::addUserTask(framework::Json task) {
    try {
        auto request = dioClient().post(framework::Endpoints::addUserTask(), task);
        const framework::Json reply = co_await std::move(request);
        co_return framework::UserTask::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<QuizExplainItemData>> UserTaskApi::settle(QuizResultMap resultMap,
                                                            QList<engine::ChatNodeInfo> nodeList) {
    try {
        framework::Json nodes = framework::Json::array();
        for (const engine::ChatNodeInfo& node : nodeList) nodes.push_back(node.toJson());
        framework::Json body = {{"resultMap", resultMap.toJson()}, {"nodeList", std::move(nodes)}};
        auto request = dioClient().post(framework::Endpoints::settle(), body);
        const framework::Json reply = co_await std::move(request);
        co_return framework::json::toList<QuizExplainItemData>(dataOf(reply), "data",
                                                               &QuizExplainItemData::fromJson);
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

}  // namespace models
