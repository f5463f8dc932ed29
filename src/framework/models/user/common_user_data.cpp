#include "framework/models/user/common_user_data.h"

#include "framework/core/json/json_fields.h"

namespace framework {

constexpr auto kCommonUserDataFields = json::fields<CommonUserData>(
    "CommonUserData", json::field("id", &CommonUserData::id),
    json::field("text", &CommonUserData::text),
    json::field("createTime", &CommonUserData::createTime),
    json::field("type", &CommonUserData::type), json::field("title", &CommonUserData::title),
    json::field("tableName", &CommonUserData::tableName),
    json::field("dateTime", &CommonUserData::dateTime),
    json::field("recordTime", &CommonUserData::recordTime),
    json::field("chatId", &CommonUserData::chatId), json::field("jsonId", &CommonUserData::jsonId),
    json::field("flowType", &CommonUserData::flowType), json::field("img", &CommonUserData::img),
    json::field("userId", &CommonUserData::userId), json::field("twinId", &CommonUserData::twinId),
    json::field("startTime", &CommonUserData::startTime),
    json::field("endTime", &CommonUserData::endTime),
    json::field("tableId", &CommonUserData::tableId),
    json::field("detail", &CommonUserData::detail),
    json::field("resources", &CommonUserData::resources));

CommonUserData CommonUserData::fromJson(const Json& j) { return kCommonUserDataFields.decode(j); }

Json CommonUserData::toJson() const { return kCommonUserDataFields.encode(*this); }

}  // namespace framework
