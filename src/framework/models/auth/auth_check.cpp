#include "framework/models/auth/auth_check.h"

namespace framework {

Json AuthCheckReq::toJson() const {
    return {{"appCode", appCode}, {"unionId", unionId}, {"openId", openId}, {"phone", phone}};
}

AuthCheckResp AuthCheckResp::fromJson(const Json& j) {
    json::expectObject(j, "AuthCheckResp");
    AuthCheckResp r;
    r.guide = json::requireBool(j, "guide");
    r.openId = json::stringOr(j, "openId", QString());
    r.userId = json::intOr(j, "userId", -1);
    r.status = json::optInt(j, "status");
    r.token = json::stringOr(j, "token", QString());
    if (const Json* user = json::optObject(j, "userInfo")) r.userInfo = UserInfo::fromJson(*user);
    return r;
}

Json AuthCheckResp::toJson() const {
    return {{"guide", guide},   {"openId", openId},
            {"userId", userId}, {"status", json::orNull(status)},
            {"token", token},   {"userInfo", json::orNull(userInfo)}};
}

}  // namespace framework
