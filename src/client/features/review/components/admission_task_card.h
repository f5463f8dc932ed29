#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "models/research/task_board.h"

class QPushButton;

namespace client {

class TaskBoardApi;

// One task board entry of an admission: its code and name, its group, kind and time, and
// "删除任务", which asks "是否删除？" and on "删除" deletes the entry and then runs `onDeleted`
// (a refused deletion runs nothing and is logged as non-fatal). UI thread.
class AdmissionTaskCard : public QWidget {
    Q_OBJECT
public:
    AdmissionTaskCard(models::TaskBoard task, std::shared_ptr<TaskBoardApi> api,
                      std::function<void()> onDeleted, QWidget* parent = nullptr);

    // "评分" for 1 and any unknown kind, "对话" for 2, "被试" for 3.
    static QString typeLabel(qint64 type);

    QPushButton* deleteButton() const { return _delete; }

private:
    void askDelete();

    models::TaskBoard _task;
    std::shared_ptr<TaskBoardApi> _api;
    std::function<void()> _onDeleted;
    QPushButton* _delete;
};

}  // namespace client
