#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "framework/models/user/user_task.h"
#include "framework/platform/calendar_view.h"

namespace client {

// The state colour of an issued task on the calendars and in the issued task list: green when
// completed (status 3) on time or without a deadline, orange accent when completed after a set
// deadline, grey while in progress (status 2) unless finished after a set deadline, else the
// unfinished red.
QColor taskStatusColor(const framework::UserTaskStatus& task);

// "MM/dd HH:mm - " and the deadline as "MM/dd HH:mm 有效", or "长期有效" without one.
QString taskValidityText(const framework::UserTaskStatus& task);

// The tasks of the task status calendar as its appointments: all-day, at the creation time,
// in the state colour.
class TaskStatusDataSource {
public:
    void setTasks(QList<framework::UserTaskStatus> tasks) { _tasks = std::move(tasks); }
    const QList<framework::UserTaskStatus>& tasks() const { return _tasks; }
    QList<framework::CalendarAppointment> appointments() const;
    // "无" for an index without a task; else the name and "\n有效时间: " with the validity.
    QString subject(int index) const;
    QColor color(int index) const;

private:
    QList<framework::UserTaskStatus> _tasks;
};

}  // namespace client
