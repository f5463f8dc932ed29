#include "quintarel/widgets/setting/widgets/skills_panel.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "framework/platform/fire_and_forget.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/installed_tab.h"
#include "quintarel/widgets/hub/market_tabs.h"

namespace quintarel {

QWidget* hubPanelNotice(const QString& icon, const QString& text, QWidget* parent) {
    const HubStatePage notice =
        hubEmptyPage(icon, text, QStringLiteral("需要配置网络服务后使用"), parent);
    notice.page->setObjectName(QStringLiteral("hubPanelNotice"));
    notice.title->setObjectName(QStringLiteral("hubPanelNoticeText"));
    return notice.page;
}

SkillsPanel::SkillsPanel(HubServices services, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!services.skills) {
        column->addWidget(
            hubPanelNotice(QStringLiteral("build"), QStringLiteral("技能管理暂不可用"), this));
        return;
    }
    framework::fireAndForget(services.skills->initialize(),
                             QStringLiteral("SkillsPanel: initialize"));
    _tabBar = new QTabBar(this);
    _tabBar->addTab(QStringLiteral("已安装"));
    _tabBar->addTab(QStringLiteral("市场"));
    _tabBar->setExpanding(false);
    column->addWidget(_tabBar);
    _tabs = new QStackedWidget(this);
    _tabs->addWidget(new InstalledTab(services, _tabs));
    _tabs->addWidget(new MarketTab(services, _tabs));
    column->addWidget(_tabs, 1);
    connect(_tabBar, &QTabBar::currentChanged, _tabs, &QStackedWidget::setCurrentIndex);
}

}  // namespace quintarel
