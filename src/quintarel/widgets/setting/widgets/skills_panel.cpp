#include "quintarel/widgets/setting/widgets/skills_panel.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/platform/fire_and_forget.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/widgets/hub/installed_tab.h"
#include "quintarel/widgets/hub/market_tabs.h"
#include "quintarel/widgets/setting/widgets/hub_panel_parts.h"

namespace quintarel {

SkillsPanel::SkillsPanel(HubServices services, QWidget* parent) : QWidget(parent) {
    QVBoxLayout* column = hubPanelColumn(this);
    if (!services.skills) {
        column->addWidget(
            hubPanelNotice(QStringLiteral("build"), QStringLiteral("技能管理暂不可用"), this));
        return;
    }
    framework::fireAndForget(services.skills->initialize(),
                             QStringLiteral("SkillsPanel: initialize"));
    const HubPanelTabs parts = addHubPanelTabs(column, this);
    _tabBar = parts.bar;
    _tabs = parts.tabs;
    _tabs->addWidget(new InstalledTab(services, _tabs));
    _tabs->addWidget(new MarketTab(services, _tabs));
}

}  // namespace quintarel
