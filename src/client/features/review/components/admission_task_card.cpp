#include "client/features/review/components/admission_task_card.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/data/task_board_api.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"

namespace client {

AdmissionTaskCard::AdmissionTaskCard(models::TaskBoard task, std::shared_ptr<TaskBoardApi> api,
                                     std::function<void()> onDeleted, QWidget* parent)
    : QWidget(parent),
      _task(std::move(task)),
      _api(std::move(api)),
      _onDeleted(std::move(onDeleted)),
      _delete(new QPushButton(QStringLiteral("删除任务"))) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(_task.code + u' ' + _task.name);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title);
    column->addSpacing(5);
    auto* row = new QHBoxLayout;
    row->addWidget(new framework::TagContainer(new QLabel(QString::number(_task.groupId) + u'组')));
    row->addWidget(new framework::TagContainer(new QLabel(typeLabel(_task.type))));
    auto* time = new QLabel(_task.createTimeStr());
    time->setStyleSheet(QStringLiteral("color: grey;"));
    row->addWidget(time);
    row->addStretch();
    _delete->setFlat(true);
    row->addWidget(_delete);
    column->addLayout(row);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new framework::CommonContainer(body, -1));
    connect(_delete, &QPushButton::clicked, this, [this] { askDelete(); });
}

QString AdmissionTaskCard::typeLabel(qint64 type) {
    switch (type) {
        case 2:
            return QStringLiteral("对话");
        case 3:
            return QStringLiteral("被试");
        default:
            return QStringLiteral("评分");
    }
}

void AdmissionTaskCard::askDelete() {
    framework::bindTo(
        this,
        framework::showConfirmDel(this, QStringLiteral("是否删除？"), {}, QStringLiteral("删除")),
        [this](std::optional<bool> confirmed) {
            if (!confirmed.value_or(false)) return;
            // The list may remake this card while the request runs: the reload must not go
            // with it, so the continuation holds its own copy and is bound to the application.
            framework::bindTo(
                QCoreApplication::instance(), _api->deleteTaskBoard(_task.id),
                [onDeleted = _onDeleted](qint64) {
                    if (onDeleted) onDeleted();
                },
                QStringLiteral("Deleting a task board entry"));
        },
        QStringLiteral("Asking before a task deletion"));
}

}  // namespace client
