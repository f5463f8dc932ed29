#pragma once

#include <QDateTime>
#include <QWidget>
#include <memory>
#include <optional>

#include "client/features/subject/task_status_data_source.h"

namespace models {
class UserApi;
}

namespace framework {
class ElidedLabel;
class TimelineMonthView;
}  // namespace framework

namespace client {

// One subject's issued tasks, month by month on a timeline with seven days in view: a box per
// task on its creation day in the task's state colour; a tapped box shows the task's name,
// validity and finish time under the calendar, above the legend of the four states. Each shown
// month loads its tasks through `api`; a reply for a month the view has
// since left is dropped, and an empty reply keeps the tasks shown. Months after the current one
// cannot be reached. UI thread.
class TaskStatusCalendarWidget : public QWidget {
    Q_OBJECT
public:
    TaskStatusCalendarWidget(qint64 userId, qint64 groupId, std::shared_ptr<models::UserApi> api,
                             QWidget* parent = nullptr);

    framework::TimelineMonthView* calendar() const { return _calendar; }
    const TaskStatusDataSource& dataSource() const { return _source; }
    const std::optional<framework::UserTaskStatus>& selectedTask() const { return _selected; }
    // Null while no task is selected.
    QWidget* detailCard() const { return _detail; }
    framework::ElidedLabel* detailName() const { return _name; }
    framework::ElidedLabel* detailValidity() const { return _validity; }
    framework::ElidedLabel* detailFinished() const { return _finished; }
    // "完成时间: " and the finish time, or "未完成".
    static QString finishedText(const framework::UserTaskStatus& task);

private:
    void initCalenderData();
    void showDetail();

    std::shared_ptr<models::UserApi> _api;
    qint64 _userId;
    qint64 _groupId;
    QDateTime _currentDate;
    quint64 _request = 0;
    TaskStatusDataSource _source;
    std::optional<framework::UserTaskStatus> _selected;
    framework::TimelineMonthView* _calendar;
    QWidget* _detail;
    framework::ElidedLabel* _name;
    framework::ElidedLabel* _validity;
    framework::ElidedLabel* _finished;
};

}  // namespace client
