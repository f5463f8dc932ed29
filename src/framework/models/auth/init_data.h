#pragma once

#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/user/user_info.h"

namespace framework {

// The outside-platform login state of the start-up reply (JSON key "wechat").
struct InitWechat {
    bool autologin = false;  // true: the client must confirm the login with the auth check
    qint64 userId = -1;
    QString openId;

    static InitWechat fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const InitWechat&) const = default;
};

// The reply of the app start-up call.
struct InitData {
    qint64 status = -1;  // account status code
    qint64 type = -1;    // account type code
    qint64 userId = -1;
    qint64 time = 0;  // server time
    std::optional<UserInfo> userInfo;
    InitWechat wechat;

    static InitData fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const InitData&) const = default;
};

}  // namespace framework
