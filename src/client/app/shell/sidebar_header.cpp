#include "client/app/shell/sidebar_header.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/config/config.h"
#include "framework/extensions/app_locale.h"
#include "framework/utils/asset_path.h"
#include "framework/widgets/screen_furniture.h"

namespace client {

SidebarHeader::SidebarHeader(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 8);
    row->setSpacing(8);
    auto* mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("sidebarAppIcon"));
    mark->setFixedSize(48, 48);
    mark->setPixmap(QIcon(framework::resolveAssetPath(framework::AppIconWidget::appIcon))
                        .pixmap(QSize(48, 48), devicePixelRatioF()));
    row->addWidget(mark);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("sidebarTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; color: #0F172A;"));
    column->addWidget(title);
    auto* maker = new QLabel(QStringLiteral("MorvaNet"), this);
    maker->setStyleSheet(QStringLiteral("font-size: 11px; color: #64748B;"));
    column->addWidget(maker);
    row->addLayout(column, 1);
    title->setText(framework::Config::appName + framework::AppLocale::l10n(*this).researcher());
}

}  // namespace client
