#include "models/research/task_board.h"

#include <QDateTime>

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"

namespace models {

namespace json = framework::json;

constexpr auto kTaskBoardFields = json::fields<TaskBoard>(
    "TaskBoard", json::required("id", &TaskBoard::id),
    json::required("groupId", &TaskBoard::groupId), json::required("name", &TaskBoard::name),
    json::field("description", &TaskBoard::description), json::required("empi", &TaskBoard::empi),
    json::required("code", &TaskBoard::code),
    json::required("serialNumber", &TaskBoard::serialNumber),
    json::required("tableId", &TaskBoard::tableId),
    json::required("tableType", &TaskBoard::tableType), json::required("type", &TaskBoard::type),
    json::required("status", &TaskBoard::status), json::required("sort", &TaskBoard::sort),
    json::required("createTime", &TaskBoard::createTime),
    json::required("updateTime", &TaskBoard::updateTime));

TaskBoard TaskBoard::fromJson(const framework::Json& j) { return kTaskBoardFields.decode(j); }

framework::Json TaskBoard::toJson() const { return kTaskBoardFields.encode(*this); }

QString TaskBoard::createTimeStr() const {
    return framework::formatDate(QDateTime::fromMSecsSinceEpoch(createTime));
}

}  // namespace models
