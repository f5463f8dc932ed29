#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace velmora {

// The task store's counts.
struct TaskStatistics {
    qint64 total = 0;
    qint64 inProgress = 0;
    qint64 completed = 0;
    qint64 archived = 0;
    qint64 forCurrentClient = 0;

    framework::Json toJson() const;
    // "TaskStatistics(total: 0, inProgress: 0, completed: 0, archived: 0)".
    QString toString() const;
    bool operator==(const TaskStatistics&) const = default;
};

}  // namespace velmora
