#include "framework/models/user/common_user_data.h"

namespace framework {

CommonUserData CommonUserData::fromJson(const Json& j) {
    json::expectObject(j, "CommonUserData");
    CommonUserData d;
    d.id = json::intOr(j, "id", 0);
    d.text = json::stringOr(j, "text", QString());
    d.createTime = json::intOr(j, "createTime", 0);
    d.type = json::optInt(j, "type");
    d.title = json::stringOr(j, "title", QString());
    d.tableName = json::stringOr(j, "tableName", QStringLiteral("unknown"));
    d.dateTime = json::intOr(j, "dateTime", 0);
    d.recordTime = json::stringOr(j, "recordTime", QString());
    d.chatId = json::intOr(j, "chatId", 0);
    d.jsonId = json::intOr(j, "jsonId", 0);
    d.flowType = json::intOr(j, "flowType", 0);
    d.img = json::stringOr(j, "img", QString());
    d.userId = json::intOr(j, "userId", -1);
    d.twinId = json::intOr(j, "twinId", -1);
    d.startTime = json::optInt(j, "startTime");
    d.endTime = json::optInt(j, "endTime");
    d.tableId = json::intOr(j, "tableId", -1);
    d.detail = json::stringOr(j, "detail", QString());
    d.resources = json::optString(j, "resources");
    return d;
}

Json CommonUserData::toJson() const {
    return {{"id", id},
            {"text", text},
            {"createTime", createTime},
            {"type", json::orNull(type)},
            {"title", title},
            {"tableName", tableName},
            {"dateTime", dateTime},
            {"recordTime", recordTime},
            {"chatId", chatId},
            {"jsonId", jsonId},
            {"flowType", flowType},
            {"img", img},
            {"userId", userId},
            {"twinId", twinId},
            {"startTime", json::orNull(startTime)},
            {"endTime", json::orNull(endTime)},
            {"tableId", tableId},
            {"detail", detail},
            {"resources", json::orNull(resources)}};
}

}  // namespace framework
