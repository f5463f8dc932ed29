#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace framework {

// One application permission granted to an account (permission administration).
struct UserPermission {
    qint64 id = -1;
    qint64 userId = -1;
    QString appCode;
    QString permission;
    std::optional<qint64> createTime;
    std::optional<qint64> updateTime;

    static UserPermission fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const UserPermission&) const = default;
};

}  // namespace framework
