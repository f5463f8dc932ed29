#include "framework/screen/profile/password_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/data/network/http/auth_api.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/password_rule.h"
#include "framework/screen/auth/request_failure.h"
#include "framework/theme/app_theme.h"
#include "framework/utils/validators/form_builder_validators.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/form_text_field.h"

namespace framework {

namespace {

// The old password is checked by the server. A new one follows the password rule; it is typed
// freely (a stray blank shows as a mismatch) and checked before it is sent.
FormTextField* sheetPasswordField(const QString& name, const QString& label, const QString& hint,
                                  bool newPassword) {
    constexpr qint64 maxNum = 999999999999999;
    const int minLength = newPassword ? PasswordRule::minLength : 0;
    auto* field = new FormTextField(name, label, QString(), minLength, PasswordRule::maxLength,
                                    {.hint = hint, .maxNum = maxNum, .obscureText = true});
    if (newPassword) {
        const QString wrong = QStringLiteral("请输入正确的") + label;
        field->field()->setValidator(FormBuilderValidators::compose(
            {FormTextField::validatorFor(label, minLength, PasswordRule::maxLength, maxNum, false),
             [wrong](const QVariant& value) -> std::optional<QString> {
                 if (PasswordRule::charactersAccepted(value.toString())) return std::nullopt;
                 return wrong;
             }}));
    }
    return field;
}

}  // namespace

PasswordSheet::PasswordSheet(UserInfo account, std::shared_ptr<AuthApi> api,
                             std::function<void(const UserInfo&)> onChanged, QWidget* parent)
    : ModalLayerDialog(parent),
      _account(std::move(account)),
      _api(std::move(api)),
      _onChanged(std::move(onChanged)) {
    setModal(true);
    setWindowTitle(QStringLiteral("重置密码"));
    // A window not shown has nothing to draw a layer in.
    if (parent && parent->window()->isVisible()) setLayer(true);
    // Inside a layer the style sheet's dialog background is not painted: the box wears it.
    QPalette box = panel()->palette();
    box.setColor(QPalette::Window, AppTheme::tokens().dialogBackground);
    panel()->setPalette(box);
    panel()->setMinimumWidth(420);
    auto* column = new QVBoxLayout(panel());
    auto* titleRow = new QHBoxLayout();
    auto* title = new QLabel(QStringLiteral("重置密码"), this);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 700; color: %1;")
                             .arg(AppTheme::tokens().primaryColor.name()));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    _form = new FormBuilder(this);
    auto* fields = new QVBoxLayout(_form);
    _old = sheetPasswordField(QStringLiteral("oldPassword"), QStringLiteral("旧密码"),
                              QStringLiteral("输入密码"), false);
    _password = sheetPasswordField(QStringLiteral("password"), QStringLiteral("新密码"),
                                   QStringLiteral("输入密码"), true);
    _confirm = sheetPasswordField(QStringLiteral("confirmPassword"), QStringLiteral("确认密码"),
                                  QStringLiteral("输入确认密码"), true);
    fields->addWidget(_old);
    fields->addWidget(_password);
    fields->addWidget(_confirm);
    column->addWidget(_form);
    _reset = new TextElevatedButton(
        QStringLiteral("重置"),
        [this] { fireAndForget(submit(), QStringLiteral("password reset")); }, 10);
    column->addWidget(_reset, 0, Qt::AlignHCenter);
    // Made after the form, so the focus starts in the old password and Tab reaches it last.
    auto* close = new QToolButton(panel());
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(close);
}

QCoro::Task<> PasswordSheet::submit() {
    const QString oldPassword = _old->input()->text();
    const QString password = _password->input()->text();
    const QString confirm = _confirm->input()->text();
    if (password != confirm) {
        Application::toast(QStringLiteral("两次密码输入不一致"));
        co_return;
    }
    // An empty new password would lock nothing: refuse it.
    if (password.isEmpty()) {
        Application::toast(QStringLiteral("新密码不能为空"));
        co_return;
    }
    if (!_form->saveAndValidate()) co_return;
    Json body = Json::object();
    body["oldPassword"] = oldPassword.toStdString();
    body["password"] = password.toStdString();
    body["confirmPassword"] = confirm.toStdString();
    body["userId"] = _account.userId;
    body["nickName"] = _account.nickName.toStdString();
    body["merchant"] = _account.merchant ? Json(_account.merchant->toStdString()) : Json();
    body["status"] = _account.status;
    body["type"] = _account.type;
    QPointer<PasswordSheet> self = this;
    const std::shared_ptr<AuthApi> api = _api;
    try {
        const UserInfo updated = co_await api->updateUserInfo(json::dump(body));
        if (!self) co_return;
        _onChanged(updated);
        Application::toast(QStringLiteral("修改成功"));
        accept();
    } catch (const std::exception& e) {
        if (self) toastRequestFailure(e);
    }
}

}  // namespace framework
