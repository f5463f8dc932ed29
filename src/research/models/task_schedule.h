#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/research/user_subject.h"

namespace research {

// One task push schedule of a group node. `ruleConfig` stays the server's JSON text; a consumer
// that cannot read it as a TaskRuleConfig goes on with a single task without time limit.
struct TaskSchedule {
    qint64 id = -1;
    qint64 userId = -1;
    qint64 projectId = -1;
    qint64 groupId = -1;
    qint64 jsonId = -1;
    qint64 flowType = 0;
    qint64 nodeId = -1;
    QString ruleConfig;
    qint64 type = 0;  // 1 one date for the group, 2 push task, 3 from each enrolment
    qint64 productLine = 0;
    qint64 status = 0;  // 0 not started, 1 running, 2 ended, 3 disabled
    qint64 timeType = 1;
    qint64 executeType = 1;
    qint64 activeStartTime = 0;  // milliseconds after midnight
    qint64 activeEndTime = 0;
    qint64 intervalTime = 0;
    qint64 planStartDay = 0;
    qint64 planEndDay = 0;
    qint64 total = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;
    qint64 pushEnable = 0;
    qint64 resetTime = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 resetIntervalTime = 1;
    qint64 resetIntervalUnit = 1;
    std::optional<models::UserSubject> userSubject;
    bool valid = true;  // false: the configuration failed its check

    // Every key but timeType, executeType, resetIntervalTime, resetIntervalUnit, userSubject and
    // valid is required. Throws JsonTypeError.
    static TaskSchedule fromJson(const framework::Json& j);
    // All 29 keys in a fixed order.
    framework::Json toJson() const;

    // updateTime as the local "yyyy-MM-dd HH:mm".
    QString updateTimeStr() const;

    bool operator==(const TaskSchedule&) const = default;
};

// The reply of one schedule query; either side may be empty.
struct TaskScheduleQueryRes {
    std::optional<TaskSchedule> taskConfig;
    std::optional<TaskSchedule> pushConfig;

    static TaskScheduleQueryRes fromJson(const framework::Json& j);
    framework::Json toJson() const;

    bool operator==(const TaskScheduleQueryRes&) const = default;
};

}  // namespace research
