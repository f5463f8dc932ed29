#include "client/features/subject/task_status_data_source.h"

#include <QDateTime>

#include "framework/constants/app_colors.h"

namespace client {

namespace {

QString shortTime(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("MM/dd HH:mm"));
}

}  // namespace

QColor taskStatusColor(const framework::UserTaskStatus& task) {
    const bool late = task.deadlineTime > 0 && task.deadlineTime < task.latelyFinishTime;
    if (task.status == 3) return late ? QColor(0xFFFFAB40) : QColor(0xFF4CAF50);
    if (task.status == 2 && !late) return QColor(0xFF9E9E9E);
    return framework::unDoneColor();
}

QString taskValidityText(const framework::UserTaskStatus& task) {
    return shortTime(task.createTime) + QStringLiteral(" - ") +
           (task.deadlineTime > 0 ? shortTime(task.deadlineTime) + QStringLiteral(" 有效")
                                  : QStringLiteral("长期有效"));
}

QList<framework::CalendarAppointment> TaskStatusDataSource::appointments() const {
    QList<framework::CalendarAppointment> out;
    for (int i = 0; i < _tasks.size(); ++i) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(_tasks[i].createTime);
        out.append({.start = at,
                    .end = at,
                    .subject = subject(i),
                    .color = color(i),
                    .allDay = true,
                    .key = i});
    }
    return out;
}

QString TaskStatusDataSource::subject(int index) const {
    if (index < 0 || index >= _tasks.size()) return QStringLiteral("无");
    const framework::UserTaskStatus& task = _tasks[index];
    return task.text + QStringLiteral("\n有效时间: ") + taskValidityText(task);
}

QColor TaskStatusDataSource::color(int index) const {
    if (index < 0 || index >= _tasks.size()) return framework::unDoneColor();
    return taskStatusColor(_tasks[index]);
}

}  // namespace client
