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

}  // namespace models
