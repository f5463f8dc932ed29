#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <optional>

#include "velmora/core/task/models/client.h"
#include "velmora/core/task/models/task.h"
#include "velmora/records/task_statistics.h"

namespace velmora {

// The observable tasks of the workspace task model with their filters and counts. Global;
// nothing fills it yet. The store's task order is the order of their ids.
class TaskStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<velmora::Task> currentTask READ currentTask CONSTANT)
    Q_PROPERTY(QMap<QString, velmora::Task> tasks READ tasks NOTIFY tasksChanged)
    Q_PROPERTY(std::optional<velmora::Client> currentClient READ currentClient CONSTANT)
    Q_PROPERTY(std::optional<QString> searchKeyword READ searchKeyword CONSTANT)
    Q_PROPERTY(std::optional<QString> filterType READ filterType CONSTANT)
    Q_PROPERTY(std::optional<velmora::TaskStatus> filterStatus READ filterStatus CONSTANT)
    Q_PROPERTY(QList<velmora::Task> recentTasks READ recentTasks NOTIFY tasksChanged)
    Q_PROPERTY(QList<velmora::Task> tasksForClient READ tasksForClient NOTIFY tasksChanged)
    Q_PROPERTY(QList<velmora::Task> inProgressTasks READ inProgressTasks NOTIFY tasksChanged)
    Q_PROPERTY(QList<velmora::Task> completedTasks READ completedTasks NOTIFY tasksChanged)
    Q_PROPERTY(QList<velmora::Task> archivedTasks READ archivedTasks NOTIFY tasksChanged)
    Q_PROPERTY(QList<velmora::Task> filteredTasks READ filteredTasks NOTIFY tasksChanged)
    Q_PROPERTY(velmora::TaskStatistics statistics READ statistics NOTIFY tasksChanged)

public:
    explicit TaskStore(QObject* parent = nullptr) : QObject(parent) {}

    const std::optional<Task>& currentTask() const { return _currentTask; }
    const QMap<QString, Task>& tasks() const { return _tasks; }
    const std::optional<Client>& currentClient() const { return _currentClient; }
    const std::optional<QString>& searchKeyword() const { return _searchKeyword; }
    // Tasks carry no kind here, so the type filter narrows nothing.
    const std::optional<QString>& filterType() const { return _filterType; }
    const std::optional<TaskStatus>& filterStatus() const { return _filterStatus; }

    // The first 20 tasks.
    QList<Task> recentTasks() const;
    // The tasks of the current client; empty without one.
    QList<Task> tasksForClient() const;
    QList<Task> inProgressTasks() const;
    QList<Task> completedTasks() const;
    QList<Task> archivedTasks() const;
    // The tasks of the status filter whose name holds the keyword (any letter case).
    QList<Task> filteredTasks() const;
    TaskStatistics statistics() const;

    QString toString() const;

Q_SIGNALS:
    void tasksChanged();

private:
    QList<Task> withStatus(TaskStatus status) const;

    std::optional<Task> _currentTask;
    QMap<QString, Task> _tasks;
    std::optional<Client> _currentClient;
    std::optional<QString> _searchKeyword;
    std::optional<QString> _filterType;
    std::optional<TaskStatus> _filterStatus;
};

}  // namespace velmora
