#include "framework/models/auth/init_data.h"

namespace framework {

InitWechat InitWechat::fromJson(const Json& j) {
    json::expectObject(j, "InitWechat");
    return {json::requireBool(j, "autologin"), json::requireInt(j, "userId"),
            json::requireString(j, "openId")};
}

Json InitWechat::toJson() const {
    return {{"autologin", autologin}, {"userId", userId}, {"openId", openId}};
}

InitData InitData::fromJson(const Json& j) {
    json::expectObject(j, "InitData");
    InitData d;
    d.status = json::requireInt(j, "status");
    d.type = json::requireInt(j, "type");
    d.userId = json::requireInt(j, "userId");
    d.time = json::requireInt(j, "time");
    if (const Json* user = json::optObject(j, "userInfo")) d.userInfo = UserInfo::fromJson(*user);
    d.wechat = InitWechat::fromJson(json::requireObject(j, "wechat"));
    return d;
}

Json InitData::toJson() const {
    return {{"status", status},
            {"type", type},
            {"userId", userId},
            {"time", time},
            {"userInfo", json::orNull(userInfo)},
            {"wechat", wechat}};
}

}  // namespace framework
