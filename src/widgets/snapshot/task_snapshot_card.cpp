#include "widgets/snapshot/task_snapshot_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/utils/asset_path.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/dialogs.h"
#include "models/api/task_api.h"

namespace widgets {

namespace {

const QColor kOrangeTag(0xFF, 0x98, 0x00);
const QColor kGreen(0x4C, 0xAF, 0x50);

QString progressLabel(const framework::UserTask& task) {
    if (task.type == 7) return QStringLiteral("已完成%1次").arg(task.finishTimer);
    return QStringLiteral("待完成");
}

}  // namespace

TaskSnapshotCard::StatusTag TaskSnapshotCard::statusTag(const framework::UserTask& task,
                                                        qint64 nowMs) {
    switch (task.status) {
        case 1:
        case 2:
            if (task.deadlineTime > 0 && task.deadlineTime < nowMs) {
                return {QStringLiteral("已过期"), Qt::gray};
            }
            return {progressLabel(task), QColor(0x43, 0x8A, 0xFF)};
        case 3:
            return {QStringLiteral("已完成"), kGreen, true};
        case 4:
            return {QStringLiteral("已过期"), Qt::gray};
        case 6:
            return {QStringLiteral("待审核"), kOrangeTag};
        default:
            return {progressLabel(task), QColor(0x43, 0x8A, 0xFF)};
    }
}

QString TaskSnapshotCard::timeText(const framework::UserTask& task) {
    const QString format = QStringLiteral("MM/dd HH:mm");
    const QString start = framework::formatTime(task.createTime, QStringLiteral("/"), format);
    const QString end = task.deadlineTime > 0 ? framework::formatTime(task.deadlineTime,
                                                                      QStringLiteral("/"), format) +
                                                    QStringLiteral(" 有效")
                                              : QStringLiteral("长期有效");
    return start + QStringLiteral(" - ") + end;
}

TaskSnapshotCard::TaskSnapshotCard(std::shared_ptr<models::TaskApi> api,
                                   std::function<void(qint64)> onRemove,
                                   std::function<void(qint64, qint64)> onChange, QWidget* parent)
    : QFrame(parent),
      _api(std::move(api)),
      _onRemove(std::move(onRemove)),
      _onChange(std::move(onChange)),
      _text(new framework::ElidedLabel(QString())),
      _description(new framework::ElidedLabel(QString(), 2)),
      _status(new QLabel),
      _type(new QLabel),
      _time(new QLabel),
      _review(new QToolButton),
      _delete(new QToolButton) {
    setObjectName(QStringLiteral("taskSnapshotCard"));
    setStyleSheet(QStringLiteral("#taskSnapshotCard { background: white; border-radius: 12px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    auto* first = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(
        QPixmap(framework::resolveAssetPath(QStringLiteral("assets/images/task-icon-1.png")))
            .scaledToWidth(48, Qt::SmoothTransformation));
    icon->setFixedWidth(48);
    first->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    QFont bold = _text->font();
    bold.setBold(true);
    _text->setFont(bold);
    _text->setObjectName(QStringLiteral("taskText"));
    texts->addWidget(_text);
    _description->setStyleSheet(QStringLiteral("color: grey;"));
    texts->addWidget(_description);
    first->addLayout(texts, 1);
    _status->setObjectName(QStringLiteral("taskStatus"));
    first->addWidget(_status);
    _review->setObjectName(QStringLiteral("taskReview"));
    _review->setIcon(framework::kitIcon(QStringLiteral("fact_check"), kOrangeTag, 20));
    _review->setAutoRaise(true);
    first->addWidget(_review);
    _delete->setObjectName(QStringLiteral("taskDelete"));
    _delete->setIcon(framework::kitIcon(QStringLiteral("cancel"), Qt::gray, 20));
    _delete->setAutoRaise(true);
    first->addWidget(_delete);
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setContentsMargins(56, 0, 0, 0);
    _type->setStyleSheet(QStringLiteral(
        "color: #B8860B; background: #FFF3E0; border-radius: 4px; padding: 1px 6px;"));
    second->addWidget(_type);
    second->addStretch(1);
    _time->setObjectName(QStringLiteral("taskTime"));
    second->addWidget(_time);
    column->addLayout(second);

    connect(_delete, &QToolButton::clicked, this, [this] {
        framework::bindTo(
            this,
            framework::showConfirmDel(
                this, QStringLiteral("确定删除 ") + _task.text + QStringLiteral("？"), {}),
            [this](std::optional<bool> yes) {
                if (yes.value_or(false)) removeConfirmed();
            },
            QStringLiteral("task delete"));
    });
    connect(_review, &QToolButton::clicked, this, [this] {
        framework::bindTo(
            this,
            framework::showConfirm(this,
                                   QStringLiteral("确定下发 ") + _task.text + QStringLiteral("？"),
                                   {.dialogType = framework::DialogType::warning}),
            [this](std::optional<bool> yes) {
                if (yes.value_or(false)) releaseConfirmed();
            },
            QStringLiteral("task release"));
    });
}

void TaskSnapshotCard::setTask(framework::UserTask task, qint64 nowMs) {
    _task = std::move(task);
    const framework::UserTask* t = &_task;
    _text->setFullText(t->text);
    _description->setFullText(t->description);
    const StatusTag tag = statusTag(*t, nowMs);
    _status->setText(tag.check ? QStringLiteral("✔ ") + tag.text : tag.text);
    _status->setStyleSheet(QStringLiteral("color: %1;").arg(tag.color.name()));
    _review->setVisible(t->status == 6);
    _type->setText(t->typeName());
    _time->setText(timeText(*t));
}

void TaskSnapshotCard::removeConfirmed() {
    const qint64 id = _task.id;
    framework::bindTo(
        this, _api->changeUserTaskStatus(id, 0),
        [this, id](qint64) {
            framework::Application::toast(QStringLiteral("删除成功"));
            _onRemove(id);
        },
        QStringLiteral("task delete"));
}

void TaskSnapshotCard::releaseConfirmed() {
    const qint64 id = _task.id;
    framework::bindTo(
        this, _api->changeUserTaskStatus(id, 1),
        [this, id](qint64) {
            framework::Application::toast(QStringLiteral("下发成功"));
            if (_task.id == id) _task.status = 1;
            _onChange(id, 1);
        },
        QStringLiteral("task release"));
}

}  // namespace widgets
