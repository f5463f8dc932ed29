#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// A server-side timer an agent can be linked to. Every key is required; a missing key or one of
// another JSON type throws JsonTypeError naming it.
struct TaskTimer {
    qint64 id = 0;
    QString name;
    QString cron;
    QString description;
    qint64 status = 0;
    qint64 productLine = 0;
    qint64 type = 0;
    qint64 lastExecuteTime = 0;
    qint64 nextExecuteTime = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;

    static TaskTimer fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const TaskTimer&) const = default;
};

}  // namespace models
