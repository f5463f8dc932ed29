#pragma once

#include <QAbstractListModel>
#include <QList>
#include <functional>
#include <memory>

#include "framework/models/lobby/nav_category.h"
#include "framework/models/user/user_task.h"
#include "framework/platform/virtual_list_delegate.h"

namespace models {
class TaskApi;
}

namespace widgets {

// The rows of the snapshot's home tab: the heading while there are tasks, one row per task,
// one per navigation category. Keys are stable per task id and category position.
class TaskSnapshotListModel : public QAbstractListModel {
public:
    enum Kind { heading, task, navigation };

    void reset(QList<framework::UserTask> tasks, QList<framework::NavCategory> categories);
    const QList<framework::UserTask>& tasks() const { return _tasks; }
    const framework::NavCategory& category(int row) const;
    Kind kindOf(int row) const;
    int taskIndexOf(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<framework::UserTask> _tasks;
    QList<framework::NavCategory> _categories;
    int _revision = 0;
};

// The widgets of those rows: a heading, a TaskSnapshotCard, a navigation list.
class TaskSnapshotDelegate : public framework::VirtualListDelegate {
public:
    TaskSnapshotDelegate(const TaskSnapshotListModel& model, std::shared_ptr<models::TaskApi> api,
                         std::function<void(qint64)> onRemove,
                         std::function<void(qint64, qint64)> onChange);

    QWidget* createWidget(int kind, QWidget* parent) override;
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash& state) override;
    void releaseWidget(QWidget* widget, QVariantHash& state) override;
    int estimateHeight(const QModelIndex& index, int width) const override;

private:
    const TaskSnapshotListModel& _model;
    std::shared_ptr<models::TaskApi> _api;
    std::function<void(qint64)> _onRemove;
    std::function<void(qint64, qint64)> _onChange;
};

}  // namespace widgets
