#include "widgets/user/session_delete_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/dialogs.h"

namespace widgets {

QCoro::Task<bool> confirmSessionDeletion(QWidget* context, QString title) {
    const framework::ThemeTokens& t = framework::AppTheme::tokens();
    auto* heading = new QWidget;
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 8, 0, 0);
    auto* icon = new QLabel(heading);
    icon->setPixmap(
        framework::kitIconPixmap(QStringLiteral("warning_rounded"), t.scheme.error, 24));
    headingRow->addWidget(icon);
    auto* headingText = new QLabel(QStringLiteral("确认删除"), heading);
    headingText->setProperty("kitRole", "dialogTitle");
    headingRow->addWidget(headingText);
    headingRow->addStretch(1);

    auto* message = new QLabel(QStringLiteral("确定要删除会话 \"") + title +
                               QStringLiteral("\" 吗？\n删除后不可恢复！"));
    message->setObjectName(QStringLiteral("deleteSessionMessage"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setContentsMargins(8, 8, 8, 8);

    auto* cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("cancelDelete"));
    cancel->setProperty("kitButton", "text");
    auto* remove = new QPushButton(QStringLiteral("删除"));
    remove->setObjectName(QStringLiteral("confirmDelete"));
    remove->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                                         "border-radius: 8px; min-height: 36px; min-width: 72px; }"
                                         "QPushButton:focus { border: 2px solid %3; }")
                              .arg(t.scheme.error.name(), t.kit.white.name(), t.focusRing.name()));

    QPointer<framework::CommonAlertDialog> dialog = new framework::CommonAlertDialog(
        message, {cancel, remove}, heading, context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("deleteSessionDialog"));
    dialog->setModal(true);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->pop(false); });
    QObject::connect(remove, &QPushButton::clicked, dialog, [dialog] { dialog->pop(true); });
    auto answer = std::make_shared<bool>(false);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, answer] { *answer = dialog->popResult().toBool(); });
    framework::endWith(context, dialog, [dialog] { dialog->pop(false); });
    dialog->open();
    cancel->setFocus();
    // A dialog destroyed meanwhile is mid-destruction here: nothing is read from it.
    if (co_await framework::signalOrGone(dialog.data(), &QDialog::finished)) dialog->deleteLater();
    co_return *answer;
}

}  // namespace widgets
