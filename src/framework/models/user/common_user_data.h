#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/user/user_data.h"

namespace framework {

// A row of any table that has no record of its own.
struct CommonUserData : UserData {
    qint64 tableId = -1;
    QString detail;
    std::optional<QString> resources;

    static CommonUserData fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const CommonUserData&) const = default;
};

}  // namespace framework
