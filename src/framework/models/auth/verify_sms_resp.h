#pragma once

#include <QString>

#include "framework/core/json/json.h"
#include "framework/models/user/user_info.h"

namespace framework {

// The reply of every login and registration call (verification code, password, account).
struct VerifySmsResp {
    QString token;
    QString unionId;
    QString openId;
    QString phone;
    qint64 userId = -1;
    qint64 status = -1;
    UserInfo userInfo;

    static VerifySmsResp fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const VerifySmsResp&) const = default;
};

}  // namespace framework
