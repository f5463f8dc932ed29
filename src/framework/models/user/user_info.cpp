#include "framework/models/user/user_info.h"

#include "framework/theme/theme_tokens.h"
#include "framework/utils/date_utils.h"
#include "framework/utils/image_host.h"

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

UserInfo UserInfo::fromJson(const Json& j) {
    json::expectObject(j, "UserInfo");
    UserInfo u;
    u.userId = json::requireInt(j, "userId");
    u.account = json::stringOr(j, "account", QString());
    u.openId = json::stringOr(j, "openId", QString());
    u.unionId = json::stringOr(j, "unionId", QString());
    u.nickName = json::stringOr(j, "nickName", QString());
    u.avatarUrl = json::stringOr(j, "avatarUrl", QString());
    u.avatarVector = json::stringOr(j, "avatarVector", QString());
    u.type = json::requireInt(j, "type");
    u.status = json::requireInt(j, "status");
    u.code = json::optString(j, "code");
    u.token = json::optString(j, "token");
    u.isVirtual = json::optBool(j, "isVirtual");
    u.phoneNumber = json::optString(j, "phoneNumber");
    u.thirdIndex = json::optString(j, "thirdIndex");
    u.recordNumber = json::optString(j, "recordNumber");
    u.gender = json::optInt(j, "gender");
    u.ageGroup = json::optInt(j, "ageGroup");
    u.identity = json::optString(j, "identity");
    u.birthday = json::optString(j, "birthday");
    u.introduction = json::optString(j, "introduction");
    u.recordPhone = json::optString(j, "recordPhone");
    u.family = json::optString(j, "family");
    u.tenant = json::optString(j, "tenant");
    u.merchant = json::optString(j, "merchant");
    u.channel = json::optString(j, "channel");
    u.createTime = json::optInt(j, "createTime");
    u.registerTime = json::optInt(j, "registerTime");
    u.loginTime = json::optInt(j, "loginTime");
    u.groupId = json::intOr(j, "groupId", 0);
    return u;
}

Json UserInfo::toJson() const {
    return {{"userId", userId},
            {"account", account},
            {"openId", openId},
            {"unionId", unionId},
            {"nickName", nickName},
            {"avatarUrl", avatarUrl},
            {"avatarVector", avatarVector},
            {"type", type},
            {"status", status},
            {"code", json::orNull(code)},
            {"token", json::orNull(token)},
            {"isVirtual", json::orNull(isVirtual)},
            {"phoneNumber", json::orNull(phoneNumber)},
            {"thirdIndex", json::orNull(thirdIndex)},
            {"recordNumber", json::orNull(recordNumber)},
            {"gender", json::orNull(gender)},
            {"ageGroup", json::orNull(ageGroup)},
            {"identity", json::orNull(identity)},
            {"birthday", json::orNull(birthday)},
            {"introduction", json::orNull(introduction)},
            {"recordPhone", json::orNull(recordPhone)},
            {"family", json::orNull(family)},
            {"tenant", json::orNull(tenant)},
            {"merchant", json::orNull(merchant)},
            {"channel", json::orNull(channel)},
            {"createTime", json::orNull(createTime)},
            {"registerTime", json::orNull(registerTime)},
            {"loginTime", json::orNull(loginTime)},
            {"groupId", groupId}};
}

}  // namespace framework
