#include "framework/screen/auth/review_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/data/network/http/auth_api.h"
#include "framework/platform/enter_key_action.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/screen/auth/code_screen.h"
#include "framework/screen/auth/request_failure.h"
#include "framework/screen/background/glow_backdrop.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/theme/app_theme.h"

namespace framework {

QString ReviewScreen::labelFor(qint64 status) {
    if (status == 1 || status == 7) return QStringLiteral("正常");
    return AuthStore::statusLabel(status);
}

ReviewScreen::ReviewScreen(int status, Services services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)), _status(status) {
    const ThemeTokens& t = AppTheme::tokens();
    QWidget* card = addCenteredCard(this, GlowBackdropStyle::warm(), 520, 32);
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    auto* badge = new QLabel(card);
    badge->setFixedSize(72, 72);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(
        kitIconPixmap(QStringLiteral("task_alt"), QColor(0x1F9A72), 36, devicePixelRatioF()));
    badge->setStyleSheet(QStringLiteral("background: #F4F9F6; border-radius: 36px;"));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    _label = new QLabel(labelFor(status), card);
    _label->setAlignment(Qt::AlignCenter);
    _label->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: 800; color: #18362F;"));
    column->addWidget(_label);
    auto* lead = new QLabel(QStringLiteral("当前账号正在等待审核或管理员确认。"), card);
    lead->setAlignment(Qt::AlignCenter);
    lead->setStyleSheet(QStringLiteral("color: #64716E; font-size: 14px;"));
    column->addWidget(lead);
    auto* hint = new QLabel(QStringLiteral("◷  请等待审核或联系管理员"), card);
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(t.kit.grey600.name()));
    column->addWidget(hint);
    _refresh = new QPushButton(QStringLiteral("刷新"), card);
    _refresh->setProperty("kitButton", "elevated");
    _refresh->setMinimumHeight(48);
    column->addWidget(_refresh);
    _exit = new QPushButton(QStringLiteral("退出"), card);
    _exit->setProperty("kitButton", "outlined");
    _exit->setMinimumHeight(48);
    column->addWidget(_exit);
    connect(_refresh, &QPushButton::clicked, this,
            [this] { fireAndForget(refresh(), QStringLiteral("review refresh")); });
    connect(_exit, &QPushButton::clicked, this,
            [this] { fireAndForget(exit(), QStringLiteral("review exit")); });
    // Enter presses the focused button, else 刷新.
    EnterKeyAction::install(this, _refresh);
}

QCoro::Task<> ReviewScreen::refresh() {
    // Held here: the status answer is applied even when the screen has gone meanwhile.
    const Services services = _services;
    const std::shared_ptr<AuthStore> store = services.auth;
    QPointer<ReviewScreen> self = this;
    qint64 status = 0;
    try {
        status = co_await services.api->queryStatus(store->userId());
    } catch (const std::exception& e) {
        if (self) toastRequestFailure(e);
        co_return;
    }
    store->setUserStatus(status);
    if (std::optional<UserInfo> info = store->userInfo()) {
        Json json = info->toJson();
        json["status"] = status;
        co_await store->setUserInfo(UserInfo::fromJson(json));
    }
    Application::toast(labelFor(status));
    if (!store->allowEnter()) co_return;
    Application::emit(EventType::loginSuccess);
    Application::emit(EventType::routerGo, entryRouteFor(*store, *services.languages));
}

QCoro::Task<> ReviewScreen::exit() {
    const std::shared_ptr<AuthStore> store = _services.auth;
    co_await store->logout();
    Application::emit(EventType::routerGo, QStringLiteral("/login"));
}

}  // namespace framework
