#include "models/messages/message_user.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kMessageUserFields = json::fields<MessageUser>(
    "MessageUser", json::field("nickName", &MessageUser::nickName),
    json::required("id", &MessageUser::id), json::field("imageUrl", &MessageUser::imageUrl),
    json::field("sendObj", &MessageUser::sendObj));

}  // namespace

MessageUser MessageUser::robot() {
    MessageUser user;
    user.nickName = QStringLiteral("");
    user.imageUrl = QStringLiteral("");
    user.sendObj = 1;
    return user;
}

MessageUser MessageUser::anonymous() { return MessageUser{}; }

MessageUser MessageUser::fromJson(const framework::Json& j) { return kMessageUserFields.decode(j); }

framework::Json MessageUser::toJson() const { return kMessageUserFields.encode(*this); }

}  // namespace models
