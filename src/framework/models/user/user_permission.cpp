#include "framework/models/user/user_permission.h"

#include "framework/core/json/json_fields.h"

namespace framework {

constexpr auto kUserPermissionFields =
    json::fields<UserPermission>("UserPermission", json::required("id", &UserPermission::id),
                                 json::required("userId", &UserPermission::userId),
                                 json::required("appCode", &UserPermission::appCode),
                                 json::required("permission", &UserPermission::permission),
                                 json::field("createTime", &UserPermission::createTime),
                                 json::field("updateTime", &UserPermission::updateTime));

UserPermission UserPermission::fromJson(const Json& j) { return kUserPermissionFields.decode(j); }

Json UserPermission::toJson() const { return kUserPermissionFields.encode(*this); }

}  // namespace framework
