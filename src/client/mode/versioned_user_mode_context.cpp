#include "client/mode/versioned_user_mode_context.h"

namespace client {

namespace json = framework::json;

VersionedUserModeContext VersionedUserModeContext::fromJson(const framework::Json& j) {
    json::expectObject(j, "VersionedUserModeContext");
    VersionedUserModeContext c;
    c.versionCode = json::stringOr(j, "versionCode", QString());
    c.modeName = json::stringOr(j, "modeName", c.modeName);
    c.isActive = json::boolOr(j, "isActive", false);
    c.payloadJson = json::optString(j, "payloadJson");
    c.entryRoute = json::optString(j, "entryRoute");
    c.updatedAt = json::intOr(j, "updatedAt", 0);
    c.userId = json::intOr(j, "userId", -1);
    return c;
}

framework::Json VersionedUserModeContext::toJson() const {
    return {{"versionCode", versionCode},
            {"modeName", modeName},
            {"isActive", isActive},
            {"payloadJson", json::orNull(payloadJson)},
            {"entryRoute", json::orNull(entryRoute)},
            {"updatedAt", updatedAt},
            {"userId", userId}};
}

}  // namespace client
