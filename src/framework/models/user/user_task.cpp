#include "framework/models/user/user_task.h"

#include <iterator>
#include <utility>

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

UserTask UserTask::fromJson(const Json& j) {
    json::expectObject(j, "UserTask");
    UserTask t;
    t.id = json::intOr(j, "id", 0);
    t.text = json::stringOr(j, "text", QString());
    t.createTime = json::intOr(j, "createTime", 0);
    t.type = json::intOr(j, "type", 0);
    t.title = json::stringOr(j, "title", QString());
    t.tableName = json::stringOr(j, "tableName", QStringLiteral("unknown"));
    t.dateTime = json::intOr(j, "dateTime", 0);
    t.recordTime = json::stringOr(j, "recordTime", QString());
    t.jsonId = json::intOr(j, "jsonId", -1);
    t.flowType = json::intOr(j, "flowType", -1);
    t.img = json::stringOr(j, "img", QString());
    t.userId = json::intOr(j, "userId", 0);
    t.startTime = json::optInt(j, "startTime");
    t.endTime = json::optInt(j, "endTime");
    t.description = json::stringOr(j, "description", QString());
    t.productLine = json::intOr(j, "productLine", 0);
    t.journeyId = json::intOr(j, "journeyId", -1);
    t.groupId = json::intOr(j, "groupId", -1);
    t.taskId = json::intOr(j, "taskId", -1);
    t.parentId = json::intOr(j, "parentId", -1);
    t.parentType = json::intOr(j, "parentType", -1);
    t.nodeId = json::intOr(j, "nodeId", -1);
    t.contentType = json::intOr(j, "contentType", -1);
    t.mode = json::intOr(j, "mode", -1);
    t.status = json::intOr(j, "status", -1);
    t.timer = json::intOr(j, "timer", -1);
    t.startupTime = json::intOr(j, "startupTime", 0);
    t.intervalTime = json::intOr(j, "intervalTime", 0);
    t.deadlineTime = json::intOr(j, "deadlineTime", 0);
    t.latelyFinishTime = json::intOr(j, "latelyFinishTime", 0);
    t.finishTimer = json::intOr(j, "finishTimer", 0);
    t.userName = json::optString(j, "userName");
    t.detail = json::stringOr(j, "detail", QString());
    return t;
}

Json UserTask::toJson() const {
    return {{"id", id},
            {"text", text},
            {"createTime", createTime},
            {"type", json::orNull(type)},
            {"title", title},
            {"tableName", tableName},
            {"dateTime", dateTime},
            {"recordTime", recordTime},
            {"jsonId", jsonId},
            {"flowType", flowType},
            {"img", img},
            {"userId", userId},
            {"startTime", json::orNull(startTime)},
            {"endTime", json::orNull(endTime)},
            {"description", description},
            {"productLine", productLine},
            {"journeyId", journeyId},
            {"groupId", groupId},
            {"taskId", taskId},
            {"parentId", parentId},
            {"parentType", parentType},
            {"nodeId", nodeId},
            {"contentType", contentType},
            {"mode", mode},
            {"status", status},
            {"timer", timer},
            {"startupTime", startupTime},
            {"intervalTime", intervalTime},
            {"deadlineTime", deadlineTime},
            {"latelyFinishTime", latelyFinishTime},
            {"finishTimer", finishTimer},
            {"userName", json::orNull(userName)},
            {"detail", detail}};
}

UserTaskStatus::UserTaskStatus() { type = 0; }

UserTaskStatus UserTaskStatus::fromJson(const Json& j) {
    json::expectObject(j, "UserTaskStatus");
    UserTaskStatus s;
    s.id = json::requireInt(j, "id");
    s.text = json::requireString(j, "text");
    s.createTime = json::requireInt(j, "createTime");
    s.startTime = json::optInt(j, "startTime");
    s.endTime = json::optInt(j, "endTime");
    s.status = json::requireInt(j, "status");
    s.latelyFinishTime = json::requireInt(j, "latelyFinishTime");
    s.img = json::requireString(j, "img");
    s.description = json::requireString(j, "description");
    s.deadlineTime = json::requireInt(j, "deadlineTime");
    s.type = json::requireInt(j, "type");
    return s;
}

Json UserTaskStatus::toJson() const {
    return {{"id", id},
            {"text", text},
            {"createTime", createTime},
            {"startTime", json::orNull(startTime)},
            {"endTime", json::orNull(endTime)},
            {"status", status},
            {"latelyFinishTime", latelyFinishTime},
            {"img", img},
            {"description", description},
            {"deadlineTime", deadlineTime},
            {"type", json::orNull(type)}};
}

}  // namespace framework
