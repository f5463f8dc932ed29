#include "framework/models/user/user_message.h"

#include "framework/core/json/json_fields.h"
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

constexpr auto kUserMessageFields = json::fields<UserMessage>(
    "UserMessage", json::field("id", &UserMessage::id), json::field("text", &UserMessage::text),
    json::field("createTime", &UserMessage::createTime), json::field("type", &UserMessage::type),
    json::field("title", &UserMessage::title), json::field("tableName", &UserMessage::tableName),
    json::field("dateTime", &UserMessage::dateTime), json::field("jsonId", &UserMessage::jsonId),
    json::field("flowType", &UserMessage::flowType), json::field("img", &UserMessage::img),
    json::field("userId", &UserMessage::userId), json::field("startTime", &UserMessage::startTime),
    json::field("endTime", &UserMessage::endTime), json::field("product", &UserMessage::product),
    json::field("status", &UserMessage::status),
    json::field("updateTime", &UserMessage::updateTime),
    json::field("detail", &UserMessage::detail));

UserMessage UserMessage::fromJson(const Json& j) { return kUserMessageFields.decode(j); }

Json UserMessage::toJson() const { return kUserMessageFields.encode(*this); }

}  // namespace framework
