#include "chat/widgets/message/auto_refresh_widget.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "chat/manager/chat_mgr.h"
#include "framework/data/network/network_module_socket.h"
#include "framework/platform/bouncing_dots.h"
#include "framework/platform/owner_bound.h"

namespace chat {

namespace {

QCoro::Task<> resend(std::shared_ptr<ChatMgr> mgr) {
    if (framework::NetworkModuleSocket::isClosed())
        co_await framework::NetworkModuleSocket::reconnect();
    co_await mgr->userAction(QStringLiteral("trigger_refresh"), QString(), QString(), -1);
}

}  // namespace

AutoRefreshWidget::AutoRefreshWidget(std::shared_ptr<ChatMgr> chatMgr, QWidget* parent)
    : QWidget(parent), _mgr(std::move(chatMgr)), _timer(new QTimer(this)) {
    setObjectName(QStringLiteral("cardWaiting"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 25, 0, 25);
    column->setSpacing(10);
    column->addWidget(new framework::BouncingDots(QColor::fromRgba(0xFF438AFF), 20, 1400), 0,
                      Qt::AlignHCenter);
    _refresh = new QPushButton(QStringLiteral("刷新"));
    _refresh->setObjectName(QStringLiteral("cardRefresh"));
    _refresh->setFlat(true);
    _refresh->hide();
    column->addWidget(_refresh, 0, Qt::AlignHCenter);
    connect(_refresh, &QPushButton::clicked, this, &AutoRefreshWidget::refresh);

    _timer->setSingleShot(true);
    _timer->setInterval(kWaitMs);
    connect(_timer, &QTimer::timeout, this, [this] {
        _waiting = false;
        _refresh->show();
    });
    startWaiting();
}

void AutoRefreshWidget::startWaiting() {
    _waiting = true;
    _refresh->hide();
    _timer->start();
}

void AutoRefreshWidget::refresh() {
    framework::bindTo(
        this, resend(_mgr), [] {}, QStringLiteral("card refresh"));
    startWaiting();
}

}  // namespace chat
