#include "framework/models/user/user_info.h"

#include "framework/core/json/json_fields.h"
#include "framework/platform/image_host.h"
#include "framework/theme/theme_tokens.h"
#include "framework/utils/date_utils.h"

namespace framework {

// An unset time shows "/", never the epoch instant.
QString UserInfo::createTimeStr() const { return formatTime(createTime.value_or(0)); }

QString UserInfo::loginTimeStr() const { return formatTime(loginTime.value_or(0)); }

QString UserInfo::formatAvatar() const { return replaceRetiredImageHost(avatarUrl); }

QColor UserInfo::statusColor() const {
    const KitColors colors;
    if (status == 0 || status == 5) return colors.orange;
    if (status == 2) return colors.grey;
    return colors.green;
}

double UserInfo::opacity() const { return status == 2 ? 0.3 : 1.0; }

constexpr auto kUserInfoFields = json::fields<UserInfo>(
    "UserInfo", json::required("userId", &UserInfo::userId),
    json::field("account", &UserInfo::account), json::field("openId", &UserInfo::openId),
    json::field("unionId", &UserInfo::unionId), json::field("nickName", &UserInfo::nickName),
    json::field("avatarUrl", &UserInfo::avatarUrl),
    json::field("avatarVector", &UserInfo::avatarVector), json::required("type", &UserInfo::type),
    json::required("status", &UserInfo::status), json::field("code", &UserInfo::code),
    json::field("token", &UserInfo::token), json::field("isVirtual", &UserInfo::isVirtual),
    json::field("phoneNumber", &UserInfo::phoneNumber),
    json::field("thirdIndex", &UserInfo::thirdIndex),
    json::field("recordNumber", &UserInfo::recordNumber), json::field("gender", &UserInfo::gender),
    json::field("ageGroup", &UserInfo::ageGroup), json::field("identity", &UserInfo::identity),
    json::field("birthday", &UserInfo::birthday),
    json::field("introduction", &UserInfo::introduction),
    json::field("recordPhone", &UserInfo::recordPhone), json::field("family", &UserInfo::family),
    json::field("tenant", &UserInfo::tenant), json::field("merchant", &UserInfo::merchant),
    json::field("channel", &UserInfo::channel), json::field("createTime", &UserInfo::createTime),
    json::field("registerTime", &UserInfo::registerTime),
    json::field("loginTime", &UserInfo::loginTime), json::field("groupId", &UserInfo::groupId));

UserInfo UserInfo::fromJson(const Json& j) { return kUserInfoFields.decode(j); }

Json UserInfo::toJson() const { return kUserInfoFields.encode(*this); }

UserInfo UserInfo::publicProfile() const {
    UserInfo shown;
    shown.userId = userId;
    shown.nickName = nickName;
    shown.avatarUrl = avatarUrl;
    return shown;
}

Json UserInfo::publicProfileJson() const {
    return {{"userId", userId}, {"nickName", nickName}, {"avatarUrl", avatarUrl}};
}

}  // namespace framework
