#include "framework/models/auth/verify_sms_resp.h"

namespace framework {

VerifySmsResp VerifySmsResp::fromJson(const Json& j) {
    json::expectObject(j, "VerifySmsResp");
    return {json::requireString(j, "token"),
            json::requireString(j, "unionId"),
            json::requireString(j, "openId"),
            json::requireString(j, "phone"),
            json::requireInt(j, "userId"),
            json::requireInt(j, "status"),
            UserInfo::fromJson(json::requireObject(j, "userInfo"))};
}

Json VerifySmsResp::toJson() const {
    return {{"token", token},   {"unionId", unionId}, {"openId", openId},    {"phone", phone},
            {"userId", userId}, {"status", status},   {"userInfo", userInfo}};
}

}  // namespace framework
