#include "models/messages/advanced_chat_status_message.h"

namespace models {

namespace json = framework::json;

AdvancedChatStatusMessage AdvancedChatStatusMessage::fromJson(const framework::Json& j) {
    json::expectObject(j, "AdvancedChatStatusMessage");
    AdvancedChatStatusMessage m;
    m.statusType = json::stringOr(j, "statusType", {});
    json::optString(j, "sessionId");
    m.message = json::stringOr(j, "message", {});
    if (const framework::Json* metadata = json::optObject(j, "metadata")) m.metadata = *metadata;
    return m;
}

}  // namespace models
