#include "client/data/task_board_api.h"

#include "client/data/api_decoding.h"
#include "framework/data/network/endpoints.h"

namespace client {

using framework::Json;
using framework::ResearchEndpoints;

QCoro::Task<QList<models::TaskBoard>> TaskBoardApi::queryGroupTaskBoards(qint64 groupId) {
    Json body = Json::object();
    body["groupId"] = groupId;
    return decodeData<QList<models::TaskBoard>>(
        dioClient().post(ResearchEndpoints::queryGroupTaskBoard(), std::move(body)),
        &listOfData<models::TaskBoard>);
}

QCoro::Task<qint64> TaskBoardApi::deleteTaskBoard(qint64 id) {
    Json body = Json::object();
    body["id"] = id;
    return decodeData<qint64>(
        dioClient().post(ResearchEndpoints::deleteTaskBoard(), std::move(body)), &intOfData);
}

}  // namespace client
