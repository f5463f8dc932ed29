#include "velmora/stores/task_store.h"

#include <QStringList>

namespace velmora {

QList<Task> TaskStore::recentTasks() const { return _tasks.values().mid(0, 20); }

QList<Task> TaskStore::tasksForClient() const {
    QList<Task> out;
    if (!_currentClient) return out;
    for (const Task& task : _tasks) {
        if (task.clientId == _currentClient->id) out.append(task);
    }
    return out;
}

QList<Task> TaskStore::withStatus(TaskStatus status) const {
    QList<Task> out;
    for (const Task& task : _tasks) {
        if (task.status == status) out.append(task);
    }
    return out;
}

QList<Task> TaskStore::inProgressTasks() const { return withStatus(TaskStatus::inProgress); }
QList<Task> TaskStore::completedTasks() const { return withStatus(TaskStatus::completed); }
QList<Task> TaskStore::archivedTasks() const { return withStatus(TaskStatus::archived); }

QList<Task> TaskStore::filteredTasks() const {
    QList<Task> out;
    for (const Task& task : _tasks) {
        if (_filterStatus && task.status != *_filterStatus) continue;
        if (_searchKeyword && !task.name.contains(*_searchKeyword, Qt::CaseInsensitive)) continue;
        out.append(task);
    }
    return out;
}

TaskStatistics TaskStore::statistics() const {
    return {_tasks.size(), inProgressTasks().size(), completedTasks().size(),
            archivedTasks().size(), tasksForClient().size()};
}

QString TaskStore::toString() const {
    return QStringList{
        QStringLiteral("currentTask: ") +
            (_currentTask ? _currentTask->id : QStringLiteral("null")),
        QStringLiteral("tasks: %1").arg(_tasks.size()),
        QStringLiteral("currentClient: ") +
            (_currentClient ? QString::number(_currentClient->id) : QStringLiteral("null")),
        QStringLiteral("searchKeyword: ") + _searchKeyword.value_or("null"),
        QStringLiteral("filterType: ") + _filterType.value_or("null"),
        QStringLiteral("filterStatus: ") +
            (_filterStatus ? QString::number(int(*_filterStatus)) : QStringLiteral("null")),
        QStringLiteral("recentTasks: %1").arg(recentTasks().size()),
        QStringLiteral("tasksForClient: %1").arg(tasksForClient().size()),
        QStringLiteral("inProgressTasks: %1").arg(inProgressTasks().size()),
        QStringLiteral("completedTasks: %1").arg(completedTasks().size()),
        QStringLiteral("archivedTasks: %1").arg(archivedTasks().size()),
        QStringLiteral("filteredTasks: %1").arg(filteredTasks().size()),
        QStringLiteral("statistics: ") + statistics().toString(),
    }
        .join(u'\n');
}

}  // namespace velmora
