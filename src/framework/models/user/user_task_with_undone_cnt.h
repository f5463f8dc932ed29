#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/page_result.h"
#include "framework/models/user/user_task.h"

namespace framework {

// A page of tasks with counters, from one reply object that holds the page members ("result",
// "page") beside the counters. Never encoded.
struct UserTaskWithUndoneCnt {
    PageResult<UserTask> result;
    qint64 unfinishedCnt = 0;
    std::optional<qint64> todayTotalCnt;
    std::optional<qint64> todayFinishedCnt;
    std::optional<qint64> todayOverdueCnt;

    bool isNotEmpty() const { return result.isNotEmpty(); }
    // Text form for logs.
    QString toString() const;

    // The counters must be integers; a real number is refused.
    static UserTaskWithUndoneCnt fromJson(const Json& j);
    bool operator==(const UserTaskWithUndoneCnt&) const = default;
};

}  // namespace framework
