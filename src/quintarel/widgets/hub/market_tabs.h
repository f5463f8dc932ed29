#pragma once

#include <QWidget>

#include "quintarel/widgets/hub/hub_services.h"

namespace quintarel {

class HubChoiceChips;
class HubSearchField;
class PluginMarketList;
class SkillMarketList;

// The "市场" tab of the skills panel: a search field, the category and visibility chips and the
// market cards (280 px, several per row, divided); a tap fetches the detail into a bottom sheet,
// "已安装" asks before it uninstalls. The store holds the keyword and filters. UI thread.
class MarketTab : public QWidget {
    Q_OBJECT
public:
    explicit MarketTab(HubServices services, QWidget* parent = nullptr);

    HubSearchField* searchField() const { return _search; }
    HubChoiceChips* categoryChips() const { return _categories; }
    HubChoiceChips* visibilityChips() const { return _visibility; }
    SkillMarketList* list() const { return _list; }

private:
    HubServices _services;
    HubSearchField* _search;
    HubChoiceChips* _categories;
    HubChoiceChips* _visibility;
    SkillMarketList* _list;
};

// The "市场" tab of the plug-ins panel: a search field, the group chips and the toolbox cards.
class PluginHubTab : public QWidget {
    Q_OBJECT
public:
    explicit PluginHubTab(HubServices services, QWidget* parent = nullptr);

    HubSearchField* searchField() const { return _search; }
    HubChoiceChips* groupChips() const { return _groups; }
    PluginMarketList* list() const { return _list; }

private:
    HubServices _services;
    HubSearchField* _search;
    HubChoiceChips* _groups;
    PluginMarketList* _list;
};

}  // namespace quintarel
