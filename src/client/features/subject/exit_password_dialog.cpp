#include "client/features/subject/exit_password_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/data/network/http/auth_api.h"
#include "framework/platform/owner_bound.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/dialogs.h"

namespace client {

namespace {

// Hidden password characters show as "•" whatever the platform style draws.
class BulletPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return 0x2022;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The server's answer; a failed check counts as a wrong password.
QCoro::Task<bool> passwordAccepted(std::shared_ptr<framework::AuthApi> api,
                                   std::shared_ptr<framework::AuthStore> auth, QString password) {
    try {
        const qint64 userId = auth->userId();
        const bool accepted = co_await api->verifyPassword(userId, std::move(password));
        co_return accepted;
    } catch (const std::exception&) {
        co_return false;
    }
}

}  // namespace

void showExitPasswordDialog(QWidget* parent, std::shared_ptr<framework::AuthApi> api,
                            std::shared_ptr<framework::AuthStore> auth, const QString& title,
                            const QString& prompt, std::function<void()> onVerified) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(new QLabel(prompt));
    column->addSpacing(16);
    auto* password = new QLineEdit;
    password->setObjectName(QStringLiteral("password"));
    password->setEchoMode(QLineEdit::Password);
    password->setPlaceholderText(QStringLiteral("请输入密码"));
    auto* style = new BulletPasswordStyle;
    style->setParent(password);
    password->setStyle(style);
    column->addWidget(password);
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    auto* confirm = new QPushButton(QStringLiteral("确认"));
    confirm->setObjectName(QStringLiteral("confirmPassword"));
    auto* dialog =
        new framework::CommonAlertDialog(content, {cancel, confirm}, new QLabel(title), parent);
    dialog->setObjectName(QStringLiteral("passwordDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDismissible(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    const auto submit = [password, dialog, api = std::move(api), auth = std::move(auth),
                         onVerified = std::move(onVerified)] {
        const QString text = password->text();
        if (text.isEmpty()) {
            framework::Application::toast(QStringLiteral("请输入密码"));
            return;
        }
        framework::bindTo(
            dialog, passwordAccepted(api, auth, text),
            [dialog, onVerified](bool accepted) {
                if (!accepted) {
                    framework::Application::toast(QStringLiteral("密码错误"));
                    return;
                }
                dialog->pop(true);
                if (onVerified) onVerified();
            },
            QStringLiteral("Exit password"));
    };
    QObject::connect(confirm, &QPushButton::clicked, dialog, submit);
    // Return in the field presses the dialog's default button; left to the first button, that
    // was "取消", which closed the dialog under the check it had just started.
    confirm->setDefault(true);
    dialog->open();
    password->setFocus();
}

}  // namespace client
