#include "velmora/widgets/decision/permission_dialog.h"

#include <QHash>
#include <QStringList>

#include "framework/platform/confirm_dialog.h"
#include "velmora/widgets/common/dialog_answer.h"

namespace velmora {

QString PermissionDialog::text(const PermissionRequest& request) {
    static const QHash<QString, QString> actions{
        {QStringLiteral("read"), QStringLiteral("读取")},
        {QStringLiteral("create"), QStringLiteral("创建")},
        {QStringLiteral("write"), QStringLiteral("修改")},
        {QStringLiteral("bash"), QStringLiteral("执行命令")},
        {QStringLiteral("tool"), QStringLiteral("使用")}};
    const QString action = actions.value(request.category, request.category);
    return QStringLiteral("工具 \"%1\" 请求%2：%3")
        .arg(request.toolName, action, request.targets.join(QStringLiteral(", ")));
}

QCoro::Task<PermissionAnswer> PermissionDialog::ask(PermissionRequest request) {
    auto* dialog = new framework::ConfirmDialog(
        dialogHostWindow(), {.title = QStringLiteral("需要确认"),
                             .message = text(request),
                             .confirmText = QStringLiteral("允许"),
                             .cancelText = QStringLiteral("拒绝"),
                             .alternativeText = QStringLiteral("本次会话允许")});
    dialog->setObjectName(QStringLiteral("permissionDialog"));
    QCoro::Task<int> answering = openAndAwaitResult(dialog);
    switch (co_await std::move(answering)) {
        case QDialog::Accepted:
            co_return PermissionAnswer::allowOnce;
        case framework::ConfirmDialog::alternativeResult:
            co_return PermissionAnswer::allowForSession;
        default:
            co_return PermissionAnswer::deny;
    }
}

}  // namespace velmora
