#include "velmora/widgets/permission_dialog.h"

#include <QHash>
#include <QStringList>

#include "framework/platform/confirm_dialog.h"
#include "velmora/widgets/dialog_answer.h"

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

QCoro::Task<bool> PermissionDialog::ask(PermissionRequest request) {
    auto* dialog =
        new framework::ConfirmDialog(dialogHostWindow(), {.title = QStringLiteral("需要确认"),
                                                          .message = text(request),
                                                          .confirmText = QStringLiteral("允许"),
                                                          .cancelText = QStringLiteral("拒绝")});
    dialog->setObjectName(QStringLiteral("permissionDialog"));
    auto answer = openAndAwait(dialog);
    co_return co_await answer;
}

}  // namespace velmora
