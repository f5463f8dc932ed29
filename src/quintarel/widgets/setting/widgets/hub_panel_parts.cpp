#include "quintarel/widgets/setting/widgets/hub_panel_parts.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "quintarel/widgets/hub/hub_card_parts.h"

namespace quintarel {

QVBoxLayout* hubPanelColumn(QWidget* panel) {
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QWidget* hubPanelNotice(const QString& icon, const QString& text, QWidget* parent) {
    const HubStatePage notice =
        hubEmptyPage(icon, text, QStringLiteral("需要配置网络服务后使用"), parent);
    notice.page->setObjectName(QStringLiteral("hubPanelNotice"));
    notice.title->setObjectName(QStringLiteral("hubPanelNoticeText"));
    return notice.page;
}

HubPanelTabs addHubPanelTabs(QVBoxLayout* column, QWidget* panel) {
    HubPanelTabs parts;
    parts.bar = new QTabBar(panel);
    parts.bar->addTab(QStringLiteral("已安装"));
    parts.bar->addTab(QStringLiteral("市场"));
    parts.bar->setExpanding(false);
    column->addWidget(parts.bar);
    parts.tabs = new QStackedWidget(panel);
    column->addWidget(parts.tabs, 1);
    QObject::connect(parts.bar, &QTabBar::currentChanged, parts.tabs,
                     &QStackedWidget::setCurrentIndex);
    return parts;
}

}  // namespace quintarel
