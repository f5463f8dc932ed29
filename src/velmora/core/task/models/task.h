#pragma once

#include <QString>
#include <optional>

namespace velmora {

enum class TaskStatus { pending, inProgress, completed, archived };

// A task of the workspace task model, with the fields the task store's lists read.
struct Task {
    QString id;
    QString name;
    TaskStatus status = TaskStatus::pending;
    std::optional<qint64> clientId;
    bool operator==(const Task&) const = default;
};

}  // namespace velmora
