#include "framework/screen/auth/register_account.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/core/log_redaction.h"
#include "framework/core/phone_masking.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/enter_key_action.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/password_rule.h"
#include "framework/screen/auth/request_failure.h"
#include "framework/screen/screen_app_bar.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/form_radio_groups.h"
#include "framework/widgets/form_text_field.h"

Q_LOGGING_CATEGORY(lcRegisterScreen, "framework.screen.register")

namespace framework {

namespace {

FormTextFieldOptions passwordOptions(QString hint) {
    return {.hint = std::move(hint),
            .inputFormatters = {PasswordRule::allowedCharacters(),
                                InputFilters::lengthLimit(PasswordRule::maxLength)},
            .maxNum = 999999999999999,
            .obscureText = true,
            .require = true};
}

}  // namespace

RegisterAccount::RegisterAccount(Services services, QWidget* parent)
    : QWidget(parent), _store(std::move(services.auth)), _prefs(std::move(services.prefs)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ScreenAppBar(QStringLiteral("注册"), {.back = true}, this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);

    _form = new FormBuilder();
    auto* fields = new QVBoxLayout(_form);
    fields->setSpacing(6);
    _phone = new FormTextField(
        QStringLiteral("phoneNumber"), QStringLiteral("登录手机号"), QString(), 0, 11,
        {.hint = QStringLiteral("请输入登录手机号"),
         .inputFormatters = {InputFilters::digitsOnly(), InputFilters::lengthLimit(11)},
         .keyboardType = KeyboardType::Phone,
         .maxNum = 99999999999,
         .require = true});
    _password =
        new FormTextField(QStringLiteral("password"), QStringLiteral("登录密码（最少 6 位）"),
                          QString(), PasswordRule::minLength, PasswordRule::maxLength,
                          passwordOptions(QStringLiteral("请输入登录密码")));
    _confirm = new FormTextField(QStringLiteral("passwordConfirm"), QStringLiteral("确认密码"),
                                 QString(), PasswordRule::minLength, PasswordRule::maxLength,
                                 passwordOptions(QStringLiteral("请输入确认密码")));
    _name = new FormTextField(QStringLiteral("name"), QStringLiteral("姓名"), QString(), 2, 20,
                              {.hint = QStringLiteral("请输入姓名"), .require = true});
    for (QWidget* w : {static_cast<QWidget*>(_phone), static_cast<QWidget*>(_password),
                       static_cast<QWidget*>(_confirm), static_cast<QWidget*>(_name)}) {
        fields->addWidget(w);
    }
    if (!Config::inReview) {
        _age = new FormTextField(
            QStringLiteral("age"), QStringLiteral("年龄"), QString(), 1, 3,
            {.hint = QStringLiteral("请输入年龄"),
             .inputFormatters = {InputFilters::digitsOnly(), InputFilters::lengthLimit(3)},
             .keyboardType = KeyboardType::Number,
             .maxNum = 100,
             .require = true});
        _gender = new FormGenderRadioGroup(1, true);
        _workUnit =
            new FormTextField(QStringLiteral("workUnit"), QStringLiteral("工作单位"), QString(), 2,
                              30, {.hint = QStringLiteral("请输入工作单位"), .require = true});
        fields->addWidget(_age);
        fields->addWidget(_gender);
        fields->addWidget(_workUnit);
    }
    _register = new TextElevatedButton(
        QStringLiteral("立即注册"),
        [this] { fireAndForget(submit(), QStringLiteral("registration")); }, 10);
    fields->addSpacing(12);
    fields->addWidget(_register, 0, Qt::AlignHCenter);
    EnterKeyAction::install(this, _register);

    auto* holder = new QWidget();
    auto* centre = new QVBoxLayout(holder);
    centre->setContentsMargins(24, 24, 24, 24);
    centre->addWidget(new CommonContainer(_form, 500, {.noBorder = true, .radius = 8}), 0,
                      Qt::AlignHCenter);
    centre->addStretch(1);
    scroll->setWidget(holder);
}

QCoro::Task<> RegisterAccount::submit() {
    if (!_form->saveAndValidate()) co_return;
    const QString phone = _phone->input()->text();
    const QString password = _password->input()->text();
    if (password != _confirm->input()->text()) {
        Application::toast(QStringLiteral("两次密码输入不一致"));
        co_return;
    }
    // Hidden during version review: the form's initial age 0, gender 1 and no work unit.
    const int gender = _gender ? _form->value().value(QStringLiteral("gender")).toInt() : 1;
    const int age = _age ? _age->input()->text().toInt() : 0;
    const QString workUnit = _workUnit ? _workUnit->input()->text() : QString();
    const std::shared_ptr<AuthStore> store = _store;
    if (store->isLoggedIn()) {
        fireAndForget(
            [](std::shared_ptr<SharedPreferenceHelper> prefs) -> QCoro::Task<> {
                co_await prefs->saveIsLoggedIn(true);
            }(_prefs),
            QStringLiteral("store the signed-in flag"));
        QTimer::singleShot(0, this, [this] {
            Application::emit(EventType::routerGo, _store->allowEnter()
                                                       ? _store->homePage()
                                                       : QStringLiteral("/login/review/") +
                                                             QString::number(_store->userStatus()));
        });
        Application::toast(QStringLiteral("用户已登录"));
        co_return;
    }
    QPointer<RegisterAccount> self = this;
    try {
        // The store routes the new account on (home, edition chooser or review) by itself.
        const VerifySmsResp reply = co_await store->registerByPwd(
            phone, password, _name->input()->text(), age, gender, workUnit);
        qCDebug(lcRegisterScreen).noquote()
            << "登录成功用户信息" << maskPhoneNumbers(json::dump(redactSecrets(reply.toJson())));
    } catch (const std::exception& e) {
        if (self) toastRequestFailure(e);
    }
}

}  // namespace framework
