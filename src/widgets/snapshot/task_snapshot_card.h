#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <functional>
#include <memory>

#include "framework/models/user/user_task.h"

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace framework {
class ElidedLabel;
}

namespace models {
class TaskApi;
}

namespace widgets {

// One task issued to a subject as the subject's app shows it: icon, text, description, the
// status tag, the type tag and the time range; a delete icon (status 0 after confirmation,
// "删除成功") and, for a task waiting for review (status 6), a release icon (status 1,
// "下发成功", the task's new status handed to `onChange`). A failed status change changes
// nothing. Rebound to another task with setTask,
// so a virtual list can reuse it. UI thread only.
class TaskSnapshotCard : public QFrame {
    Q_OBJECT

public:
    TaskSnapshotCard(std::shared_ptr<models::TaskApi> api, std::function<void(qint64)> onRemove,
                     std::function<void(qint64, qint64)> onChange, QWidget* parent = nullptr);

    void setTask(framework::UserTask task, qint64 nowMs);
    const framework::UserTask& task() const { return _task; }

    struct StatusTag {
        QString text;
        QColor color;
        bool check = false;
    };
    static StatusTag statusTag(const framework::UserTask& task, qint64 nowMs);
    // "MM/dd HH:mm - MM/dd HH:mm 有效", or "… - 长期有效" without a deadline.
    static QString timeText(const framework::UserTask& task);

    QToolButton* deleteButton() const { return _delete; }
    QToolButton* reviewButton() const { return _review; }
    QLabel* statusLabel() const { return _status; }

    // The two confirmed actions, as the icons run them after their dialogs.
    void removeConfirmed();
    void releaseConfirmed();

private:
    std::shared_ptr<models::TaskApi> _api;
    std::function<void(qint64)> _onRemove;
    std::function<void(qint64, qint64)> _onChange;
    framework::UserTask _task;
    framework::ElidedLabel* _text;
    framework::ElidedLabel* _description;
    QLabel* _status;
    QLabel* _type;
    QLabel* _time;
    QToolButton* _review;
    QToolButton* _delete;
};

}  // namespace widgets
