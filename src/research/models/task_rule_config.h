#pragma once

#include <QList>

#include "framework/core/json/json.h"

namespace research {

// The push rule a task schedule keeps as JSON text in its `ruleConfig`. Every key is optional.
struct TaskRuleConfig {
    qint64 timeType = 1;     // 1 random moments within the daily window, else staticTimes
    qint64 executeType = 1;  // 1 single task, 2 recurring task
    qint64 aliveTime = 0;    // milliseconds an issued task stays open; 0 without limit
    qint64 total = 1;        // issues per 24 hours
    QList<qint64> staticTimes;

    // Throws JsonTypeError for a value of the wrong kind.
    static TaskRuleConfig fromJson(const framework::Json& j);
    framework::Json toJson() const;

    bool operator==(const TaskRuleConfig&) const = default;
};

}  // namespace research
