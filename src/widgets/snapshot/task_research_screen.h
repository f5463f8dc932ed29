#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

#include "framework/core/event/event_bus.h"
#include "framework/models/user/user_task.h"

namespace framework {
class VirtualListView;
}
namespace models {
class TaskApi;
class UserApi;
class UserStore;
}  // namespace models

namespace widgets {

class TaskSnapshotListModel;
class TaskSnapshotDelegate;

// The home tab of a subject's app as a researcher sees it: the subject's first 30 tasks (after
// the heading "我的任务") and the user store's navigation lists, under the title on a light-blue
// to green gradient. Loads after its first frame and again 200 ms after each "needRefreshTask";
// a failed load keeps the tasks. Deleting a task removes it, releasing one redraws it. Every
// member of `services` must be set. UI thread only.
class TaskResearchScreen : public QWidget {
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<models::UserApi> userApi;
        std::shared_ptr<models::UserStore> userStore;
        std::shared_ptr<models::TaskApi> taskApi;
    };

    TaskResearchScreen(Services services, qint64 userId, qint64 groupId, QString title,
                       QWidget* parent = nullptr);
    ~TaskResearchScreen() override;

    const QList<framework::UserTask>& tasks() const { return _tasks; }
    framework::VirtualListView* list() const { return _list; }
    bool isNarrow() const { return _narrow; }

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTasks();

    qint64 _userId;
    qint64 _groupId;
    std::shared_ptr<models::UserApi> _userApi;
    std::shared_ptr<models::UserStore> _userStore;
    std::shared_ptr<models::TaskApi> _taskApi;
    QList<framework::UserTask> _tasks;
    bool _narrow = false;
    framework::EventBus::Handle _refreshHandle = 0;
    std::unique_ptr<TaskSnapshotListModel> _model;
    std::unique_ptr<TaskSnapshotDelegate> _delegate;
    framework::VirtualListView* _list = nullptr;
    QWidget* _bottomSpace = nullptr;
};

}  // namespace widgets
