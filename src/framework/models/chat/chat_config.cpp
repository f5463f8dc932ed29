#include "framework/models/chat/chat_config.h"

#include "framework/core/json/json_fields.h"

namespace framework {

constexpr auto kChatConfigFields = json::fields<ChatConfig>(
    "ChatConfig", json::required("id", &ChatConfig::id), json::required("name", &ChatConfig::name),
    json::field("subName", &ChatConfig::subName), json::required("img", &ChatConfig::img),
    json::field("type", &ChatConfig::type), json::field("tenant", &ChatConfig::tenant),
    json::field("merchant", &ChatConfig::merchant), json::field("intro", &ChatConfig::intro));

ChatConfig ChatConfig::fromJson(const Json& j) { return kChatConfigFields.decode(j); }

Json ChatConfig::toJson() const { return kChatConfigFields.encode(*this); }

}  // namespace framework
