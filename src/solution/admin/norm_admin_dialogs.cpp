#include "solution/admin/norm_admin_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"
#include "solution/ui/solution_controls.h"

namespace solution {

namespace {

QCoro::Task<std::optional<QString>> askNormText(QWidget* context, QString title, QString label,
                                                QString confirm, QString name) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(solutionText(label, content, 13));
    auto* field = new QLineEdit(content);
    field->setObjectName(name + QStringLiteral("-text"));
    field->setAccessibleName(label);
    field->setMinimumWidth(320);
    column->addWidget(field);
    auto* titleLabel = new QLabel(title);
    titleLabel->setProperty("kitRole", "dialogTitle");
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(name + QStringLiteral("-cancel"));
    cancel->setProperty("kitButton", "text");
    auto* accept = new QPushButton(confirm);
    accept->setObjectName(name + QStringLiteral("-confirm"));
    accept->setProperty("kitButton", "elevated");
    accept->setDefault(true);
    QPointer<framework::CommonAlertDialog> dialog = new framework::CommonAlertDialog(
        content, {cancel, accept}, titleLabel, context ? context->window() : nullptr);
    dialog->setObjectName(name);
    dialog->setModal(true);
    dialog->setDismissible(true);
    dialog->setBarrierDismissible(true);
    auto answer = std::make_shared<std::optional<QString>>();
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    QObject::connect(accept, &QPushButton::clicked, dialog, [dialog, field, answer] {
        *answer = field->text().trimmed();
        dialog->pop(true);
    });
    QObject::connect(field, &QLineEdit::returnPressed, accept, &QPushButton::click);
    framework::endWith(context, dialog, [dialog] { dialog->pop(); });
    dialog->open();
    field->setFocus(Qt::OtherFocusReason);
    if (co_await framework::signalOrGone(dialog.data(), &QDialog::finished)) dialog->deleteLater();
    co_return *answer;
}

}  // namespace

QCoro::Task<std::optional<QString>> askPublishNote(QWidget* context) {
    return askNormText(context, QStringLiteral("发布常模"), QStringLiteral("变更说明（可选）"),
                       QStringLiteral("确认发布"), QStringLiteral("solution-norm-publish-dialog"));
}

QCoro::Task<std::optional<QString>> askDisableReason(QWidget* context) {
    return askNormText(context, QStringLiteral("停用常模"), QStringLiteral("停用原因（必填）"),
                       QStringLiteral("确认停用"), QStringLiteral("solution-norm-disable-dialog"));
}

}  // namespace solution
