#include "framework/screen/auth/code_screen.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/core/log_redaction.h"
#include "framework/core/phone_masking.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/enter_key_action.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/pin_code_input.h"
#include "framework/screen/auth/request_failure.h"
#include "framework/screen/background/glow_backdrop.h"
#include "framework/screen/screen_app_bar.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/theme/app_theme.h"

Q_LOGGING_CATEGORY(lcCodeScreen, "framework.screen.code")

namespace framework {

QString entryRouteFor(const AuthStore& store, const LanguageStore& languages) {
    if (!store.allowEnter()) {
        return QStringLiteral("/login/review/") + QString::number(store.userStatus());
    }
    if (Config::appCode == QLatin1String("morvanet_research_desktop") &&
        !languages.initSelectedLanguage) {
        return QStringLiteral("/appSelection");
    }
    return store.homePage();
}

CodeScreen::CodeScreen(Services services, QWidget* parent)
    : QWidget(parent),
      _store(std::move(services.auth)),
      _app(std::move(services.app)),
      _languages(std::move(services.languages)),
      _prefs(std::move(services.prefs)) {
    const ThemeTokens& t = AppTheme::tokens();
    _appBar = new ScreenAppBar(QStringLiteral("返回"), {.back = true}, this);
    // Only the length is enforced; letters from a hardware keyboard are taken as they are.
    _pin = new PinCodeInput({.length = 6, .digitsOnly = false});
    // 400 wide, wider (up to 520) when the six boxes need it.
    const int cardWidth = std::clamp(_pin->sizeHint().width() + 2 * kCenteredCardPadding, 400, 520);
    QWidget* card = addCenteredCard(this, GlowBackdropStyle::login(), cardWidth, 28, _appBar);
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    auto* title = new QLabel(QStringLiteral("验证码登录"), card);
    title->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: 800;"));
    column->addWidget(title);
    auto* lead = new QLabel(QStringLiteral("输入收到的验证码，继续完成登录。"), card);
    lead->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(t.kit.grey600.name()));
    column->addWidget(lead);

    auto* summary = new QHBoxLayout();
    auto* phoneIcon = new QLabel(QStringLiteral("☎"), card);
    phoneIcon->setAlignment(Qt::AlignCenter);
    phoneIcon->setFixedSize(36, 36);
    phoneIcon->setStyleSheet(
        QStringLiteral("background: %1; color: %2; border-radius: 18px; font-size: 18px;")
            .arg(t.scheme.primaryContainer.name(), t.primaryColor.name()));
    _phone = new QLabel(_store->phone(), card);
    _phone->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700;"));
    summary->addWidget(phoneIcon);
    summary->addWidget(_phone, 1);
    column->addLayout(summary);
    connect(_store.get(), &AuthStore::phoneChanged, this,
            [this] { _phone->setText(_store->phone()); });

    column->addWidget(_pin, 0, Qt::AlignHCenter);
    connect(_pin, &PinCodeInput::changed, this,
            [this](const QString& text) { _store->setCode(text); });
    // The boxes keep the focus when the sixth is typed, so Enter signs in from there.
    connect(_pin, &PinCodeInput::completed, this,
            [this](const QString& text) { _store->setCode(text); });

    _signIn = new QPushButton(AppLocale::l10n(*this).signIn(), card);
    _signIn->setProperty("kitButton", "elevated");
    _signIn->setFixedHeight(54);
    column->addWidget(_signIn);
    connect(_signIn, &QPushButton::clicked, this,
            [this] { fireAndForget(signIn(), QStringLiteral("code sign-in")); });
    EnterKeyAction::install(this, _signIn);
}

void CodeScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The code is typed at once, into the first box.
    if (!_focused) _pin->setFocus(Qt::OtherFocusReason);
    _focused = true;
}

QCoro::Task<> CodeScreen::signIn() {
    if (_store->phone().isEmpty() || _store->code().isEmpty()) {
        Application::toast(QStringLiteral("验证码不能为空"));
        co_return;
    }
    if (_store->isLoggedIn()) {
        navigate();
        Application::toast(QStringLiteral("用户已登录"));
        co_return;
    }
    QPointer<CodeScreen> self = this;
    const std::shared_ptr<AuthStore> store = _store;
    const std::shared_ptr<AppStore> app = _app;
    try {
        const VerifySmsResp reply = co_await store->verifySms();
        qCDebug(lcCodeScreen).noquote()
            << "登录成功用户信息" << maskPhoneNumbers(json::dump(redactSecrets(reply.toJson())));
        // verifySms has routed the account on already; only the tab is reset here.
        app->setTabIndex(0);
    } catch (const std::exception& e) {
        if (self) toastRequestFailure(e);
    }
}

void CodeScreen::navigate() {
    _app->setTabIndex(0);
    fireAndForget(
        [](std::shared_ptr<SharedPreferenceHelper> prefs) -> QCoro::Task<> {
            co_await prefs->saveIsLoggedIn(true);
        }(_prefs),
        QStringLiteral("store the signed-in flag"));
    QTimer::singleShot(0, this, [this] {
        Application::emit(EventType::routerGo, entryRouteFor(*_store, *_languages));
    });
}

}  // namespace framework
