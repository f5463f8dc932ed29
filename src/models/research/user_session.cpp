#include "models/research/user_session.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kUserSessionFields = json::fields<UserSession>(
    "UserSession", json::required("id", &UserSession::id), json::field("uuid", &UserSession::uuid),
    json::field("title", &UserSession::title), json::field("message", &UserSession::message),
    json::field("createTime", &UserSession::createTime),
    json::field("prompts", &UserSession::prompts), json::field("detail", &UserSession::detail));

UserSession UserSession::fromJson(const framework::Json& j) { return kUserSessionFields.decode(j); }

}  // namespace models
