#include "framework/models/user/user_task.h"

#include <iterator>
#include <utility>

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"

namespace framework {

UserTask::UserTask() {
    type = 0;
    jsonId = -1;
    flowType = -1;
    userId = 0;
}

QString UserTask::typeName() const { return typeNameOf(contentType); }

QString UserTask::typeNameOf(qint64 contentType) {
    static const char* const labels[] = {
        nullptr, "对话", "文章", "音频",     "教学视频", "问卷",   "冥想",
        "活动",  "工具", "写作", "呼吸",     nullptr,    "引导",   "心情",
        "日常",  "打卡", "方案", "课堂练习", "课后考试", "虚拟人", "待办",
    };
    if (contentType >= 0 && contentType < qint64(std::size(labels)) && labels[contentType]) {
        return QString::fromUtf8(labels[contentType]);
    }
    return QStringLiteral("记录");
}

QString UserTask::latelyFinishTimeStr() const { return formatTime(latelyFinishTime); }

QString UserTask::validTimeRange() const { return formatTimeRange(createTime, deadlineTime); }

QString UserTask::toString() const {
    const std::pair<const char*, QString> fields[] = {
        {"userId", QString::number(userId)},
        {"text", text},
        {"img", img},
        {"description", description},
        {"productLine", QString::number(productLine)},
        {"groupId", QString::number(groupId)},
        {"taskId", QString::number(taskId)},
        {"parentId", QString::number(parentId)},
        {"jsonId", QString::number(jsonId)},
        {"parentType", QString::number(parentType)},
        {"nodeId", QString::number(nodeId)},
        {"type", type ? QString::number(*type) : QStringLiteral("null")},
        {"status", QString::number(status)},
        {"timer", QString::number(timer)},
        {"createTime", QString::number(createTime)},
        {"startupTime", QString::number(startupTime)},
        {"intervalTime", QString::number(intervalTime)},
        {"deadlineTime", QString::number(deadlineTime)},
        {"latelyFinishTime", QString::number(latelyFinishTime)},
        {"finishTimer", QString::number(finishTimer)},
    };
    QString out = QStringLiteral("UserTask{id: ") + QString::number(id);
    for (const auto& [name, value] : fields) {
        out += QStringLiteral(", ") + QLatin1String(name) + QStringLiteral(": ") + value;
    }
    return out + u'}';
}

constexpr auto kUserTaskFields = json::fields<UserTask>(
    "UserTask", json::field("id", &UserTask::id), json::field("text", &UserTask::text),
    json::field("createTime", &UserTask::createTime), json::field("type", &UserTask::type),
    json::field("title", &UserTask::title), json::field("tableName", &UserTask::tableName),
    json::field("dateTime", &UserTask::dateTime), json::field("recordTime", &UserTask::recordTime),
    json::field("jsonId", &UserTask::jsonId), json::field("flowType", &UserTask::flowType),
    json::field("img", &UserTask::img), json::field("userId", &UserTask::userId),
    json::field("startTime", &UserTask::startTime), json::field("endTime", &UserTask::endTime),
    json::field("description", &UserTask::description),
    json::field("productLine", &UserTask::productLine),
    json::field("journeyId", &UserTask::journeyId), json::field("groupId", &UserTask::groupId),
    json::field("taskId", &UserTask::taskId), json::field("parentId", &UserTask::parentId),
    json::field("parentType", &UserTask::parentType), json::field("nodeId", &UserTask::nodeId),
    json::field("contentType", &UserTask::contentType), json::field("mode", &UserTask::mode),
    json::field("status", &UserTask::status), json::field("timer", &UserTask::timer),
    json::field("startupTime", &UserTask::startupTime),
    json::field("intervalTime", &UserTask::intervalTime),
    json::field("deadlineTime", &UserTask::deadlineTime),
    json::field("latelyFinishTime", &UserTask::latelyFinishTime),
    json::field("finishTimer", &UserTask::finishTimer),
    json::field("userName", &UserTask::userName), json::field("detail", &UserTask::detail));

UserTask UserTask::fromJson(const Json& j) { return kUserTaskFields.decode(j); }

Json UserTask::toJson() const { return kUserTaskFields.encode(*this); }

UserTaskStatus::UserTaskStatus() { type = 0; }

constexpr auto kUserTaskStatusFields = json::fields<UserTaskStatus>(
    "UserTaskStatus", json::required("id", &UserTaskStatus::id),
    json::required("text", &UserTaskStatus::text),
    json::required("createTime", &UserTaskStatus::createTime),
    json::field("startTime", &UserTaskStatus::startTime),
    json::field("endTime", &UserTaskStatus::endTime),
    json::required("status", &UserTaskStatus::status),
    json::required("latelyFinishTime", &UserTaskStatus::latelyFinishTime),
    json::required("img", &UserTaskStatus::img),
    json::required("description", &UserTaskStatus::description),
    json::required("deadlineTime", &UserTaskStatus::deadlineTime),
    json::required("type", &UserTaskStatus::type));

UserTaskStatus UserTaskStatus::fromJson(const Json& j) { return kUserTaskStatusFields.decode(j); }

Json UserTaskStatus::toJson() const { return kUserTaskStatusFields.encode(*this); }

}  // namespace framework
