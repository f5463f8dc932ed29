#include "client/app/shell/nearby_screen.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "client/features/common/global.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/screen/background/background_glow.h"
#include "framework/widgets/page_app_bar.h"

namespace client {

namespace {

QCoro::Task<> openDeviceFinder() { co_await Global::push(QStringLiteral("/device/finder")); }

}  // namespace

NearbyScreen::NearbyScreen(QWidget* parent) : QWidget(parent) {
    auto* glow = new framework::BackgroundGlow(this);
    auto* column = new QVBoxLayout(glow);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new framework::PageAppBar(QStringLiteral("附近设备")));
    column->addStretch();
    auto* find = new QPushButton(QStringLiteral("查找附近设备"));
    find->setObjectName(QStringLiteral("findNearby"));
    find->setFlat(true);
    find->setCursor(Qt::PointingHandCursor);
    find->setStyleSheet(QStringLiteral("font-size: 16px; color: #438AFF;"));
    connect(find, &QPushButton::clicked, this, [] {
        framework::fireAndForget(openDeviceFinder(), QStringLiteral("Opening the device finder"));
    });
    column->addWidget(find, 0, Qt::AlignCenter);
    column->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(glow);
}

}  // namespace client
