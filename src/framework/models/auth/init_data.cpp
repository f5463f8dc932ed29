#include "framework/models/auth/init_data.h"

#include "framework/core/json/json_fields.h"

namespace framework {

constexpr auto kInitWechatFields = json::fields<InitWechat>(
    "InitWechat", json::required("autologin", &InitWechat::autologin),
    json::required("userId", &InitWechat::userId), json::required("openId", &InitWechat::openId));

InitWechat InitWechat::fromJson(const Json& j) { return kInitWechatFields.decode(j); }

Json InitWechat::toJson() const { return kInitWechatFields.encode(*this); }

constexpr auto kInitDataFields = json::fields<InitData>(
    "InitData", json::required("status", &InitData::status),
    json::required("type", &InitData::type), json::required("userId", &InitData::userId),
    json::required("time", &InitData::time), json::field("userInfo", &InitData::userInfo),
    json::required("wechat", &InitData::wechat));

InitData InitData::fromJson(const Json& j) { return kInitDataFields.decode(j); }

Json InitData::toJson() const { return kInitDataFields.encode(*this); }

}  // namespace framework
