#pragma once

#include <QCoroTask>
#include <QList>

#include "framework/data/network/http/base_api.h"
#include "models/research/task_board.h"

namespace client {

// The task entries of a task group. Every failure goes through onError and is thrown again.
// UI thread.
class TaskBoardApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The group's entries in server order.
    QCoro::Task<QList<models::TaskBoard>> queryGroupTaskBoards(qint64 groupId);
    // Deletes one entry; completes with the server's count.
    QCoro::Task<qint64> deleteTaskBoard(qint64 id);
};

}  // namespace client
