#include "widgets/snapshot/task_snapshot_list.h"

#include <QDateTime>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/platform/virtual_list_view.h"
#include "framework/widgets/nav/list_nav_widget.h"
#include "widgets/snapshot/task_snapshot_card.h"

namespace widgets {

void TaskSnapshotListModel::reset(QList<framework::UserTask> tasks,
                                  QList<framework::NavCategory> categories) {
    beginResetModel();
    _tasks = std::move(tasks);
    _categories = std::move(categories);
    ++_revision;
    endResetModel();
}

TaskSnapshotListModel::Kind TaskSnapshotListModel::kindOf(int row) const {
    const int headingRows = _tasks.isEmpty() ? 0 : 1;
    if (row < headingRows) return heading;
    if (row < headingRows + _tasks.size()) return task;
    return navigation;
}

int TaskSnapshotListModel::taskIndexOf(int row) const { return row - 1; }

const framework::NavCategory& TaskSnapshotListModel::category(int row) const {
    const int first = _tasks.isEmpty() ? 0 : int(_tasks.size()) + 1;
    return _categories[row - first];
}

int TaskSnapshotListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return (_tasks.isEmpty() ? 0 : int(_tasks.size()) + 1) + int(_categories.size());
}

QVariant TaskSnapshotListModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    const Kind kind = kindOf(row);
    switch (role) {
        case framework::VirtualListView::KeyRole:
            if (kind == heading) return QStringLiteral("heading");
            if (kind == task) return QStringLiteral("task:%1").arg(_tasks[taskIndexOf(row)].id);
            return QStringLiteral("nav:%1").arg(row);
        case framework::VirtualListView::RevisionRole:
            return _revision;
        case framework::VirtualListView::KindRole:
            return int(kind);
        default:
            return {};
    }
}

TaskSnapshotDelegate::TaskSnapshotDelegate(const TaskSnapshotListModel& model,
                                           std::shared_ptr<models::TaskApi> api,
                                           std::function<void(qint64)> onRemove,
                                           std::function<void(qint64, qint64)> onChange)
    : _model(model),
      _api(std::move(api)),
      _onRemove(std::move(onRemove)),
      _onChange(std::move(onChange)) {}

QWidget* TaskSnapshotDelegate::createWidget(int kind, QWidget* parent) {
    if (kind == TaskSnapshotListModel::heading) {
        auto* heading = new QLabel(QStringLiteral("我的任务"), parent);
        heading->setObjectName(QStringLiteral("taskHeading"));
        QFont font = heading->font();
        font.setBold(true);
        font.setPixelSize(16);
        heading->setFont(font);
        heading->setContentsMargins(12, 12, 12, 6);
        return heading;
    }
    if (kind == TaskSnapshotListModel::task) {
        return new TaskSnapshotCard(_api, _onRemove, _onChange, parent);
    }
    auto* holder = new QWidget(parent);
    new QVBoxLayout(holder);
    holder->layout()->setContentsMargins(0, 0, 0, 0);
    return holder;
}

void TaskSnapshotDelegate::bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) {
    const int row = index.row();
    switch (_model.kindOf(row)) {
        case TaskSnapshotListModel::heading:
            return;
        case TaskSnapshotListModel::task:
            static_cast<TaskSnapshotCard*>(widget)->setTask(_model.tasks()[_model.taskIndexOf(row)],
                                                            QDateTime::currentMSecsSinceEpoch());
            return;
        case TaskSnapshotListModel::navigation: {
            QLayout* layout = widget->layout();
            while (QLayoutItem* item = layout->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            // Tapping an entry of the subject's app does nothing here.
            layout->addWidget(new framework::ListNavWidget(
                _model.category(row), [](int, int, int, int) {}, widget));
            return;
        }
    }
}

void TaskSnapshotDelegate::releaseWidget(QWidget*, QVariantHash&) {}

int TaskSnapshotDelegate::estimateHeight(const QModelIndex& index, int) const {
    switch (_model.kindOf(index.row())) {
        case TaskSnapshotListModel::heading:
            return 40;
        case TaskSnapshotListModel::task:
            return 96;
        case TaskSnapshotListModel::navigation:
            return 200;
    }
    return 96;
}

}  // namespace widgets
