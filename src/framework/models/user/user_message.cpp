#include "framework/models/user/user_message.h"

#include "framework/utils/date_utils.h"

namespace framework {

UserMessage::UserMessage() {
    type = 0;
    jsonId = -1;
    flowType = -1;
    userId = 0;
    startTime = 0;
    endTime = -1;
}

QString UserMessage::startTimeStr() const { return formatTime(startTime.value_or(0)); }

UserMessage UserMessage::fromJson(const Json& j) {
    json::expectObject(j, "UserMessage");
    UserMessage m;
    m.id = json::intOr(j, "id", 0);
    m.text = json::stringOr(j, "text", QString());
    m.createTime = json::intOr(j, "createTime", 0);
    m.type = json::intOr(j, "type", 0);
    m.title = json::stringOr(j, "title", QString());
    m.tableName = json::stringOr(j, "tableName", QStringLiteral("unknown"));
    m.dateTime = json::intOr(j, "dateTime", 0);
    m.jsonId = json::intOr(j, "jsonId", -1);
    m.flowType = json::intOr(j, "flowType", -1);
    m.img = json::stringOr(j, "img", QString());
    m.userId = json::intOr(j, "userId", 0);
    m.startTime = json::intOr(j, "startTime", 0);
    m.endTime = json::intOr(j, "endTime", -1);
    m.product = json::intOr(j, "product", 0);
    m.status = json::intOr(j, "status", -1);
    m.updateTime = json::intOr(j, "updateTime", 0);
    m.detail = json::stringOr(j, "detail", QString());
    return m;
}

Json UserMessage::toJson() const {
    return {{"id", id},
            {"text", text},
            {"createTime", createTime},
            {"type", json::orNull(type)},
            {"title", title},
            {"tableName", tableName},
            {"dateTime", dateTime},
            {"jsonId", jsonId},
            {"flowType", flowType},
            {"img", img},
            {"userId", userId},
            {"startTime", json::orNull(startTime)},
            {"endTime", json::orNull(endTime)},
            {"product", product},
            {"status", status},
            {"updateTime", updateTime},
            {"detail", detail}};
}

}  // namespace framework
