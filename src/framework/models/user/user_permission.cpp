#include "framework/models/user/user_permission.h"

namespace framework {

UserPermission UserPermission::fromJson(const Json& j) {
    json::expectObject(j, "UserPermission");
    return {json::requireInt(j, "id"),         json::requireInt(j, "userId"),
            json::requireString(j, "appCode"), json::requireString(j, "permission"),
            json::optInt(j, "createTime"),     json::optInt(j, "updateTime")};
}

Json UserPermission::toJson() const {
    return {{"id", id},
            {"userId", userId},
            {"appCode", appCode},
            {"permission", permission},
            {"createTime", json::orNull(createTime)},
            {"updateTime", json::orNull(updateTime)}};
}

}  // namespace framework
