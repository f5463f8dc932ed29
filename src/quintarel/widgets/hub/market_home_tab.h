#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "quintarel/models/hub_plugin.h"
#include "quintarel/models/market_skill.h"
#include "quintarel/widgets/hub/hub_services.h"

class QHBoxLayout;
class QStackedWidget;
class QTabBar;

namespace quintarel {

class HubChoiceChips;
class HubSearchField;
class PluginMarketList;
class SkillMarketList;

// The hub's first tab: one search field for the shown sub-tab's store, the sub-tabs "发现专长"
// and "工具箱市场" (the second only with a plug-in hub store), the group chips and the full-width
// cards. A tapped card's detail shows in a 360 px column beside the list on the desktop layout
// (following the store's install marks), else in a bottom sheet. Uninstalling from a card or the
// column asks first. UI thread.
class MarketHomeTab : public QWidget {
    Q_OBJECT
public:
    MarketHomeTab(HubServices services, bool desktop, QWidget* parent = nullptr);

    QTabBar* subTabs() const { return _subTabCtrl; }
    HubSearchField* searchField() const { return _search; }
    SkillMarketList* skillList() const { return _skillList; }
    PluginMarketList* pluginList() const { return _pluginList; }
    HubChoiceChips* skillChips() const { return _skillChips; }
    HubChoiceChips* pluginChips() const { return _pluginChips; }
    // The desktop column's panel, or null.
    QWidget* detailPanel() const { return _detail; }

private:
    void _onTabChanged();
    void _openSkill(const MarketSkillItem& item);
    void _openPlugin(const HubPluginItem& item);
    void _uninstallSkill(const MarketSkillItem& item);
    void _uninstallPlugin(const HubPluginItem& item);
    void showDetail();
    void followKeyword();

    HubServices _services;
    bool _desktop;
    QTabBar* _subTabCtrl = nullptr;
    HubSearchField* _search;
    QStackedWidget* _chips;
    HubChoiceChips* _skillChips;
    HubChoiceChips* _pluginChips = nullptr;
    QStackedWidget* _lists;
    SkillMarketList* _skillList;
    PluginMarketList* _pluginList = nullptr;
    QHBoxLayout* _row;
    QWidget* _detail = nullptr;
    std::optional<MarketSkillDetail> _skillDetail;
    std::optional<HubPluginItem> _pluginItem;
};

}  // namespace quintarel
