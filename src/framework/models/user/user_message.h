#pragma once

#include <QString>

#include "framework/core/json/json.h"
#include "framework/models/user/user_data.h"

namespace framework {

// A message or notice addressed to a user.
struct UserMessage : UserData {
    static constexpr qint64 kTableDataType = 53;
    qint64 tableDataType() const override { return kTableDataType; }

    UserMessage();

    qint64 product = 0;
    qint64 status = -1;
    qint64 updateTime = 0;
    QString detail;

    // Start time as local "yyyy-MM-dd HH:mm"; "/" when unset.
    QString startTimeStr() const;
    QColor color() const override { return scheduledRowColor(createTime, status); }

    static UserMessage fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const UserMessage&) const = default;
};

}  // namespace framework
