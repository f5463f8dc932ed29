#include "framework/models/auth/verify_sms_resp.h"

#include "framework/core/json/json_fields.h"

namespace framework {

constexpr auto kVerifySmsRespFields =
    json::fields<VerifySmsResp>("VerifySmsResp", json::required("token", &VerifySmsResp::token),
                                json::required("unionId", &VerifySmsResp::unionId),
                                json::required("openId", &VerifySmsResp::openId),
                                json::required("phone", &VerifySmsResp::phone),
                                json::required("userId", &VerifySmsResp::userId),
                                json::required("status", &VerifySmsResp::status),
                                json::required("userInfo", &VerifySmsResp::userInfo));

VerifySmsResp VerifySmsResp::fromJson(const Json& j) { return kVerifySmsRespFields.decode(j); }

Json VerifySmsResp::toJson() const { return kVerifySmsRespFields.encode(*this); }

}  // namespace framework
