#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace framework {

// A research project as listed for the account.
struct UserProject {
    qint64 id = -1;
    std::optional<qint64> userId;  // owner
    QString name;
    QString description;
    qint64 status = 0;
    qint64 startTime = 0;  // epoch ms; 0 or less means not set
    qint64 endTime = 0;    // epoch ms; 0 or less means not set
    qint64 createTime = 0;
    std::optional<qint64> finishCount;
    std::optional<qint64> totalCount;
    std::optional<qint64> showHealthy;  // carried unchanged
    std::optional<qint64> groupId;
    std::optional<qint64> dutyMode;

    // The name cut to 8 characters followed by "..." when longer.
    QString shortName() const;

    // Local "yyyy-MM-dd HH:mm"; "/" when the time is not set.
    QString startTimeStr() const;
    QString endTimeStr() const;
    // Start and end as local "yy/MM/dd" joined by " - "; an unset time shows "/".
    QString timeStr() const;

    static UserProject fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const UserProject&) const = default;
};

}  // namespace framework
