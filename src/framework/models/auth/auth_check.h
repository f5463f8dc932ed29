#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/user/user_info.h"

namespace framework {

// The request of the auth check; encode only.
struct AuthCheckReq {
    QString appCode;
    QString unionId;
    QString openId;
    QString phone;

    Json toJson() const;
    bool operator==(const AuthCheckReq&) const = default;
};

// The reply of the auth check.
struct AuthCheckResp {
    bool guide = true;  // true: no valid login, the user must log in
    QString openId;
    qint64 userId = -1;
    std::optional<qint64> status;  // absent: unknown, never a review state
    QString token;                 // access token of the confirmed login
    std::optional<UserInfo> userInfo;

    static AuthCheckResp fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const AuthCheckResp&) const = default;
};

}  // namespace framework
