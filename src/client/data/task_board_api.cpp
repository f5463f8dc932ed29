#include "client/data/task_board_api.h"

#include "client/data/api_decoding.h"
#include "framework/data/network/endpoints.h"

namespace client {

using framework::Json;

QCoro::Task<QList<models::TaskBoard>> TaskBoardApi::queryGroupTaskBoards(qint64 groupId) {
    Json body{{"groupId", groupId}};
    return decodeData<QList<models::TaskBoard>>(
        dioClient().post(framework::apiUrl(u"/workbench/queryGroupTaskBoard"), std::move(body)),
        &listOfData<models::TaskBoard>);
}

QCoro::Task<qint64> TaskBoardApi::deleteTaskBoard(qint64 id) {
    Json body{{"id", id}};
    return decodeData<qint64>(
        dioClient().post(framework::apiUrl(u"/workbench/deleteTaskBoard"), std::move(body)),
        &intOfData);
}

QCoro::Task<models::TaskBoard> TaskBoardApi::createTaskBoard(qint64 groupId,
                                                             models::OdsPatientAdmission admission,
                                                             QString code, QString name,
                                                             qint64 type) {
    Json body{
        {"groupId", groupId}, {"empi", admission.empi.toStdString()}, {"tableId", admission.id},
        {"tableType", 12},    {"code", code.toStdString()},           {"name", name.toStdString()},
        {"type", type}};
    return decodeData<models::TaskBoard>(
        dioClient().post(framework::apiUrl(u"/workbench/saveTaskBoard"), std::move(body)),
        [](const Json& data) {
            framework::json::expectObject(data, "data");
            return models::TaskBoard::fromJson(data);
        });
}

QCoro::Task<qint64> TaskBoardApi::finishTaskBoard(qint64 id) {
    Json body{{"id", id}, {"status", 1}};
    return decodeData<qint64>(
        dioClient().post(framework::apiUrl(u"/workbench/updateTaskBoardStatus"), std::move(body)),
        &intOfData);
}

}  // namespace client
