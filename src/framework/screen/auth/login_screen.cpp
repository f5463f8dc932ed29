#include "framework/screen/auth/login_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/enter_key_action.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/password_rule.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/screen/auth/agreement_consent.h"
#include "framework/screen/auth/request_failure.h"
#include "framework/screen/auth/text_field_widget.h"
#include "framework/screen/background/glow_backdrop.h"
#include "framework/stores/auth_store.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/screen_furniture.h"

Q_LOGGING_CATEGORY(lcLoginScreen, "framework.screen.login")

namespace framework {

namespace {

const QRegularExpression kMobilePattern(QStringLiteral("^1[0-9]{10}$"));
QWidget* sectionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("● ") + text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;")
                             .arg(AppTheme::tokens().kit.grey600.name()));
    return label;
}

QPushButton* registerButton(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("没账号？去注册"), parent);
    button->setProperty("kitButton", "text");
    QObject::connect(button, &QPushButton::clicked, button,
                     [] { Application::emit(EventType::routerPush, "/login/register"); });
    return button;
}

}  // namespace

LoginScreen::LoginScreen(std::shared_ptr<AuthStore> store, QWidget* parent)
    : QWidget(parent),
      _store(std::move(store)),
      _mode(defaultMode()),
      _identity(new TextEditingController({}, this)),
      _password(new TextEditingController({}, this)) {
    const ThemeTokens& t = AppTheme::tokens();
    auto* appBar = new EmptyAppBar(this);
    QWidget* card = addCenteredCard(this, GlowBackdropStyle::login(), 520, 28, appBar);
    auto* column = static_cast<QVBoxLayout*>(card->layout());

    auto* iconCircle = new QWidget(card);
    iconCircle->setFixedSize(72, 72);
    iconCircle->setObjectName(QStringLiteral("loginIconCircle"));
    iconCircle->setAttribute(Qt::WA_StyledBackground);
    iconCircle->setStyleSheet(
        QStringLiteral("#loginIconCircle { background: white; border-radius: 36px; }"));
    auto* iconBox = new QVBoxLayout(iconCircle);
    iconBox->setContentsMargins(12, 12, 12, 12);
    auto* icon = new AppIconWidget(AppIconWidget::appIcon, iconCircle);
    icon->setFixedSize(48, 48);
    iconBox->addWidget(icon);
    column->addWidget(iconCircle, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("欢迎回来"), card);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 26px; font-weight: 800;"));
    column->addWidget(title);
    auto* lead = new QLabel(QStringLiteral("先完成登录，再继续你的守护体验。"), card);
    lead->setAlignment(Qt::AlignCenter);
    lead->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(t.kit.grey600.name()));
    column->addWidget(lead);
    column->addSpacing(8);

    // Environment picker.
    _environmentRow = new QWidget(card);
    auto* envColumn = new QVBoxLayout(_environmentRow);
    envColumn->setContentsMargins(0, 0, 0, 0);
    envColumn->addWidget(sectionLabel(QStringLiteral("网络环境"), _environmentRow));
    _environment = new QComboBox(_environmentRow);
    _environment->addItem(QStringLiteral("内网"), true);
    _environment->addItem(QStringLiteral("外网"), false);
    _environment->setMinimumHeight(40);
    envColumn->addWidget(_environment);
    column->addWidget(_environmentRow);
    connect(_environment, &QComboBox::activated, this,
            [this](int index) { chooseEnvironment(_environment->itemData(index).toBool()); });

    // Tenant picker.
    _tenantRow = new QWidget(card);
    auto* tenantColumn = new QVBoxLayout(_tenantRow);
    tenantColumn->setContentsMargins(0, 0, 0, 0);
    tenantColumn->addWidget(sectionLabel(QStringLiteral("商户"), _tenantRow));
    _tenant = new QComboBox(_tenantRow);
    _tenant->setMinimumHeight(40);
    for (const MerchantInfo& m : Config::merchants) {
        _tenant->addItem(m.name, m.code);
    }
    tenantColumn->addWidget(_tenant);
    column->addWidget(_tenantRow);
    connect(_tenant, &QComboBox::activated, this, [this](int index) {
        const QString code = _tenant->itemData(index).toString();
        qCDebug(lcLoginScreen).noquote() << "value:" << code;
        _store->setMerchant(code);
    });

    const l10n::AppLocalizations& strings = AppLocale::l10n(*this);
    const std::optional<QString> phoneError = _store->errorStore().phone();
    _accountField = new TextFieldWidget({.icon = QStringLiteral("face"),
                                         .hint = QStringLiteral("请输入账号"),
                                         .errorText = phoneError,
                                         .controller = _identity,
                                         .maxLength = 30},
                                        card);
    _phoneField = new TextFieldWidget({.icon = QStringLiteral("☎"),
                                       .hint = strings.login_et_phone(),
                                       .errorText = phoneError,
                                       .keyboardType = KeyboardType::Phone,
                                       .controller = _identity,
                                       .maxLength = 11,
                                       .inputFilters = {InputFilters::digitsOnly()}},
                                      card);
    _passwordField = new TextFieldWidget({.icon = QStringLiteral("lock_open"),
                                          .hint = strings.login_et_pwd(),
                                          .obscureText = true,
                                          .controller = _password,
                                          .maxLength = PasswordRule::maxLength,
                                          .inputFilters = {PasswordRule::allowedCharacters()}},
                                         card);
    column->addWidget(_accountField);
    column->addWidget(_phoneField);
    column->addWidget(_passwordField);
    connect(_identity, &TextEditingController::textChanged, this,
            [this](const QString& text) { takeIdentity(text); });
    // A session ended elsewhere (a logout from the review screen above this one) empties the
    // store's number: the form starts afresh rather than keep a field the store no longer holds.
    connect(_store.get(), &AuthStore::phoneChanged, this, [this] {
        if (_store->phone().isEmpty() && !_identity->text().isEmpty()) resetForm();
    });
    connect(&_store->errorStore(), &AuthErrorStore::phoneChanged, this, [this] {
        _accountField->setErrorText(_store->errorStore().phone());
        _phoneField->setErrorText(_store->errorStore().phone());
    });

    _agreement = new AgreementRow(_store.get(), card);
    column->addWidget(_agreement);

    _signIn = new QPushButton(card);
    _signIn->setProperty("kitButton", "elevated");
    _signIn->setFixedHeight(54);
    column->addWidget(_signIn);
    connect(_signIn, &QPushButton::clicked, this,
            [this] { fireAndForget(signIn(), QStringLiteral("sign-in")); });
    EnterKeyAction::install(this, _signIn);

    _bottomRow = new QWidget(card);
    auto* bottom = new QHBoxLayout(_bottomRow);
    bottom->setContentsMargins(0, 0, 0, 0);
    _bottomRegister = registerButton(_bottomRow);
    bottom->addWidget(_bottomRegister);
    column->addWidget(_bottomRow);

    _registerRow = new QWidget(card);
    auto* registerLine = new QHBoxLayout(_registerRow);
    registerLine->setContentsMargins(0, 0, 0, 0);
    registerLine->addWidget(registerButton(_registerRow), 0, Qt::AlignHCenter);
    column->addWidget(_registerRow);

    _progress = new CustomProgressIndicatorWidget(this);
    _progress->setVisible(_store->authSuccess());
    connect(_store.get(), &AuthStore::authSuccessChanged, this, [this] {
        _progress->setVisible(_store->authSuccess());
        _progress->raise();
    });

    refresh();
}

LoginScreen::~LoginScreen() {
    if (_dialog) _dialog->deleteLater();
}

bool LoginScreen::passwordLogin() const {
    return Config::enablePwdLogin && _mode == LoginMode::password;
}

bool LoginScreen::accountFieldShown() const {
    return Config::isInternal && _mode == LoginMode::password;
}

void LoginScreen::refresh() {
    _environmentRow->setVisible(Config::showNetwork);
    _environment->setCurrentIndex(Config::isInternal ? 0 : 1);
    _tenantRow->setVisible(Config::showMerchants);
    if (Config::showMerchants && _store->merchant().isEmpty()) {
        _store->setMerchant(Config::defaultMerchant);
    }
    _tenant->setCurrentIndex(_tenant->findData(_store->merchant()));
    _accountField->setVisible(accountFieldShown());
    _phoneField->setVisible(!accountFieldShown());
    _passwordField->setVisible(passwordLogin());
    const l10n::AppLocalizations& strings = AppLocale::l10n(*this);
    _signIn->setText(passwordLogin() ? strings.signIn() : strings.request_verify_code());
    _bottomRow->setVisible(Config::enablePwdLogin);
    _bottomRegister->setVisible(Config::needRegister && _mode == LoginMode::password);
    static_cast<QHBoxLayout*>(_bottomRow->layout())
        ->setAlignment(_bottomRegister,
                       _mode == LoginMode::password ? Qt::AlignLeft : Qt::AlignHCenter);
    _registerRow->setVisible(Config::needRegister && !Config::enablePwdLogin);
}

void LoginScreen::takeIdentity(const QString& text) {
    // The account field takes any name; the phone field only a complete mobile number.
    if (accountFieldShown() || kMobilePattern.match(text).hasMatch()) _store->setPhone(text);
}

void LoginScreen::chooseEnvironment(bool internal) {
    qCDebug(lcLoginScreen) << "value:" << internal;
    Config::isInternal = internal;
    Application::emit(EventType::refreshNetwork);
    // Each environment signs in its own way: the in-hospital one with an account and a password.
    _mode = defaultMode();
    refresh();
}

LoginScreen::LoginMode LoginScreen::defaultMode() {
    return Config::enablePwdLogin || Config::isInternal ? LoginMode::password : LoginMode::code;
}

void LoginScreen::resetForm() {
    _identity->clear();
    _password->clear();
    _accountField->concealError();
    _phoneField->concealError();
    _passwordField->concealError();
}

void LoginScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_started) return;
    _started = true;
    // After the first frame: a fresh form, then the consent notice.
    QTimer::singleShot(0, this, [this] { start(); });
}

void LoginScreen::start() {
    _store->setPhone(QString());
    _store->setInviteCode(QString());
    _store->setChecked(false);
    _store->setMerchant(Config::defaultMerchant);
    refresh();
    _dialog = new AgreementDialog(_store.get(), window());
    _dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Accepted from the keyboard, the form goes on at its first field.
    connect(_dialog, &AgreementDialog::accepted, this, [this] {
        (accountFieldShown() ? _accountField : _phoneField)->input()->lineEdit()->setFocus();
    });
    _dialog->open();
}

QCoro::Task<> LoginScreen::signIn() {
    _accountField->revealError();
    _phoneField->revealError();
    QPointer<LoginScreen> self = this;
    const std::shared_ptr<AuthStore> store = _store;
    const bool byPassword = passwordLogin();
    const QString fieldText = _identity->text();
    // A code goes to the number the field shows now; an incomplete number counts as none.
    const QString identity = byPassword                                   ? store->phone()
                             : kMobilePattern.match(fieldText).hasMatch() ? fieldText
                                                                          : QString();
    if (identity.isEmpty()) {
        Application::toast(Config::isInternal && _mode == LoginMode::password
                               ? QStringLiteral("请输入账号")
                               : QStringLiteral("请输入手机号"));
        co_return;
    }
    const QString password = _password->text();
    if (byPassword && !PasswordRule::lengthAccepted(password)) {
        Application::toast(QStringLiteral("请填写正确的密码"));
        co_return;
    }
    if (!store->checked()) {
        Application::toast(QStringLiteral("请阅读并同意用户协议和隐私协议"));
        co_return;
    }
    try {
        if (byPassword) {
            if (!Config::isInternal || kMobilePattern.match(fieldText).hasMatch()) {
                co_await store->loginByPwd(fieldText, password);
            } else {
                co_await store->loginByAccount(fieldText, password);
            }
            co_return;
        }
        store->setPhone(identity);
        const QString sent =
            co_await store->sendSms(identity, store->inviteCode(), Config::needRegister);
        Application::toast(sent);
        Application::emit(EventType::routerGo, QStringLiteral("/login/code/") + identity);
    } catch (const std::exception& e) {
        if (self) toastRequestFailure(e);
    }
}

}  // namespace framework
