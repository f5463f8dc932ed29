#include "framework/platform/leave_guard.h"

#include <QPointer>
#include <QWidget>

#include "framework/platform/confirm_dialog.h"
#include "framework/platform/owner_bound.h"

namespace framework {

QCoro::Task<bool> askToLeaveUnsaved(QWidget* context, QStringList descriptions) {
    QPointer<ConfirmDialog> dialog =
        new ConfirmDialog(context ? context->window() : nullptr,
                          {.title = QStringLiteral("提示"),
                           .message = descriptions.join(QStringLiteral("、")) +
                                      QStringLiteral("有未保存的修改，确定离开吗？"),
                           .confirmText = QStringLiteral("离开"),
                           .cancelText = QStringLiteral("取消"),
                           .type = ConfirmDialog::Type::Warning,
                           .startOnCancel = true});
    dialog->setObjectName(QStringLiteral("leaveUnsavedQuestion"));
    auto left = std::make_shared<bool>(false);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [left](int code) { *left = code == QDialog::Accepted; });
    if (context) endWith(context, dialog, [dialog] { dialog->reject(); });
    dialog->open();
    // A dialog destroyed meanwhile is mid-destruction here: nothing is read from it.
    if (co_await signalOrGone(dialog.data(), &QDialog::finished)) dialog->deleteLater();
    co_return *left;
}

}  // namespace framework
