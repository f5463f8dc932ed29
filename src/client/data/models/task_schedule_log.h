#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace client {

// One entry of a push plan's test run. Every key is required; fromJson throws JsonTypeError.
struct TaskScheduleLog {
    bool anotherDay = false;  // the first entry of a new day: a separator goes before it
    QString dateLog;          // the entry's date and time line
    QList<QString> logs;      // the entry's lines, shown as markdown

    static TaskScheduleLog fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const TaskScheduleLog&) const = default;
};

}  // namespace client
