#include "client/data/services/versioned_user_mode_context.h"

#include "framework/core/json/json_fields.h"

namespace client {

namespace json = framework::json;

constexpr auto kVersionedUserModeContextFields = json::fields<VersionedUserModeContext>(
    "VersionedUserModeContext", json::field("versionCode", &VersionedUserModeContext::versionCode),
    json::field("modeName", &VersionedUserModeContext::modeName),
    json::field("isActive", &VersionedUserModeContext::isActive),
    json::field("payloadJson", &VersionedUserModeContext::payloadJson),
    json::field("entryRoute", &VersionedUserModeContext::entryRoute),
    json::field("updatedAt", &VersionedUserModeContext::updatedAt),
    json::field("userId", &VersionedUserModeContext::userId));

VersionedUserModeContext VersionedUserModeContext::fromJson(const framework::Json& j) {
    return kVersionedUserModeContextFields.decode(j);
}

framework::Json VersionedUserModeContext::toJson() const {
    return kVersionedUserModeContextFields.encode(*this);
}

}  // namespace client
