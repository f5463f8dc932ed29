#include "models/research/user_session.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

UserSession::UserSession() {
    type = 0;
    chatId = -1;
    jsonId = -1;
    flowType = -1;
}

constexpr auto kUserSessionFields = json::fields<UserSession>(
    "UserSession", json::field("id", &UserSession::id), json::field("text", &UserSession::text),
    json::field("createTime", &UserSession::createTime), json::field("type", &UserSession::type),
    json::field("title", &UserSession::title), json::field("tableName", &UserSession::tableName),
    json::field("dateTime", &UserSession::dateTime),
    json::field("recordTime", &UserSession::recordTime),
    json::field("chatId", &UserSession::chatId), json::field("jsonId", &UserSession::jsonId),
    json::field("flowType", &UserSession::flowType), json::field("img", &UserSession::img),
    json::field("userId", &UserSession::userId), json::field("twinId", &UserSession::twinId),
    json::field("startTime", &UserSession::startTime),
    json::field("endTime", &UserSession::endTime), json::field("uuid", &UserSession::uuid),
    json::field("prompts", &UserSession::prompts), json::field("message", &UserSession::message),
    json::field("model", &UserSession::model), json::field("tableType", &UserSession::tableType),
    json::field("keyId", &UserSession::keyId), json::field("detail", &UserSession::detail),
    json::field("updateTime", &UserSession::updateTime));

UserSession UserSession::fromJson(const framework::Json& j) { return kUserSessionFields.decode(j); }

framework::Json UserSession::toJson() const { return kUserSessionFields.encode(*this); }

QList<framework::PromptItemData> UserSession::toPrompts() const {
    const framework::Json decoded = json::parse(prompts);
    QList<framework::PromptItemData> items = json::toList<framework::PromptItemData>(
        decoded, "prompts", &framework::PromptItemData::fromJson);
    if (items.isEmpty() || message.isEmpty()) return items;
    items.append(
        framework::PromptItemData{QStringLiteral("assistant"), message, QString(), QString()});
    return items;
}

}  // namespace models
