#include "framework/screen/loading/loading_screen.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/data/auth_repository.h"
#include "framework/platform/bouncing_dots.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/screen/background/glow_backdrop.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"

namespace framework {

LoadingScreen::LoadingScreen(Services services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* backdrop = new GlowBackdrop(GlowBackdropStyle::warm(), this);
    outer->addWidget(backdrop);
    auto* centre = new QVBoxLayout(backdrop);
    _card = new QWidget(backdrop);
    _card->setObjectName(QStringLiteral("loadingCard"));
    _card->setAttribute(Qt::WA_StyledBackground);
    _card->setStyleSheet(
        QStringLiteral("#loadingCard { background: rgba(255, 255, 255, 235); "
                       "border: 1px solid rgba(255, 255, 255, 184); "
                       "border-radius: 32px; }"));
    auto* shadow = new QGraphicsDropShadowEffect(_card);
    QColor shadowColor(0x1F9A72);
    shadowColor.setAlphaF(0.08);
    shadow->setColor(shadowColor);
    shadow->setOffset(0, 16);
    shadow->setBlurRadius(28);
    _card->setGraphicsEffect(shadow);
    auto* column = new QVBoxLayout(_card);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(0);
    auto* heart = new QLabel(_card);
    heart->setFixedSize(72, 72);
    heart->setAlignment(Qt::AlignCenter);
    heart->setText(QStringLiteral("♥"));
    heart->setStyleSheet(
        QStringLiteral("background: #F4F9F6; border-radius: 36px; color: #1F9A72; "
                       "font-size: 34px; border: none;"));
    column->addWidget(heart, 0, Qt::AlignHCenter);
    column->addSpacing(18);
    auto* title = new QLabel(QStringLiteral("正在启动中..."), _card);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(
        QStringLiteral("color: #18362F; font-size: 22px; font-weight: 800; "
                       "border: none;"));
    column->addWidget(title);
    column->addSpacing(8);
    auto* lead = new QLabel(QStringLiteral("请稍等，系统正在完成启动与同步。"), _card);
    lead->setAlignment(Qt::AlignCenter);
    lead->setWordWrap(true);
    lead->setStyleSheet(QStringLiteral("color: #64716E; font-size: 14px; border: none;"));
    column->addWidget(lead);
    column->addSpacing(20);
    column->addWidget(new BouncingDots(QColor(0x438AFF), 34, 1400, _card), 0, Qt::AlignHCenter);
    centre->addStretch(1);
    centre->addWidget(_card, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    playCardEntrance(_card, 320);

    // Decided from the event loop: an answer that needs no request (the network is off) would
    // otherwise navigate while the router is still showing this screen, and be overridden.
    QTimer::singleShot(0, this, [this] {
        fireAndForget(decide(_services), QStringLiteral("start-up session decision"));
    });
}

QCoro::Task<> LoadingScreen::decide(Services services) {
    const std::shared_ptr<AuthStore> store = services.auth;
    if (store->initStarted()) co_return;
    store->setInitStarted(true);
    const bool isAuth = co_await services.repository->isAuth();
    const qint64 accountId = co_await store->getUserId();
    if (isAuth && accountId > 0) {
        if (!services.app->networkEnabled()) {
            store->resumeStoredSession(accountId);
            Application::emit(EventType::routerGo, Config::homeRoute);
            co_return;
        }
        // A refused refresh and a failed app-init route on their own (to "/login" and to the
        // route given); a restored session is routed by the store's entry decision, so the
        // screen adds no navigation of its own.
        const QString token = co_await store->refreshToken();
        // Named, not a temporary of the co_await expression: g++ 12 can destroy those twice.
        QCoro::Task<InitData> restoring =
            store->init(token.isEmpty() ? QStringLiteral("/login") : Config::homeRoute);
        co_await std::move(restoring);
        co_return;
    }
    co_await store->init(QStringLiteral("/login"));
}

}  // namespace framework
