#include "framework/models/chat/chat_config.h"

namespace framework {

ChatConfig ChatConfig::fromJson(const Json& j) {
    json::expectObject(j, "ChatConfig");
    ChatConfig c;
    c.id = json::requireInt(j, "id");
    c.name = json::requireString(j, "name");
    c.img = json::requireString(j, "img");
    c.subName = json::optString(j, "subName");
    c.type = json::optInt(j, "type");
    c.tenant = json::optString(j, "tenant");
    c.merchant = json::optString(j, "merchant");
    c.intro = json::optString(j, "intro");
    return c;
}

Json ChatConfig::toJson() const {
    return {{"id", id},
            {"name", name},
            {"subName", json::orNull(subName)},
            {"img", img},
            {"type", json::orNull(type)},
            {"tenant", json::orNull(tenant)},
            {"merchant", json::orNull(merchant)},
            {"intro", json::orNull(intro)}};
}

}  // namespace framework
