#include "quintarel/widgets/hub/market_tabs.h"

#include <QVBoxLayout>

#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "quintarel/stores/murn_plugin_hub_store.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/widgets/hub/detail_panels.h"
#include "quintarel/widgets/hub/hub_filters.h"
#include "quintarel/widgets/hub/hub_store_lists.h"

namespace quintarel {

MarketTab::MarketTab(HubServices services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)) {
    const std::shared_ptr<MurnSkillHubStore> skills = _services.skills;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 0);
    column->setSpacing(8);
    _search = new HubSearchField(QStringLiteral("搜索专长名称、标签、描述…"), this);
    column->addWidget(_search);
    _categories = new HubChoiceChips(
        hubGroupChoices(),
        [skills](QString value) { skills->setCategory(hubGroupOfChoice(value)); }, this);
    column->addWidget(_categories);
    _visibility = new HubChoiceChips(
        {{QStringLiteral("all"), QStringLiteral("全部")},
         {QStringLiteral("public"), QStringLiteral("公开")},
         {QStringLiteral("org"), QStringLiteral("机构内")}},
        [skills](QString value) { skills->setVisibility(value); }, this);
    column->addWidget(_visibility);
    _list = new SkillMarketList(
        skills, false, true,
        {.onTap =
             [this](const MarketSkillItem& item) {
                 framework::bindTo(
                     this, _services.skills->skillDetail(item),
                     [this](MarketSkillDetail detail) {
                         const std::shared_ptr<MurnSkillHubStore> store = _services.skills;
                         const QString id = detail.id;
                         SkillDetailBottomSheet::open(
                             this, std::move(detail),
                             [store, id] {
                                 framework::fireAndForget(store->installSkill(id),
                                                          QStringLiteral("hub install"));
                             },
                             [store, id] {
                                 framework::fireAndForget(store->uninstallSkill(id),
                                                          QStringLiteral("hub uninstall"));
                             },
                             _services);
                     },
                     QStringLiteral("MarketTab: detail"));
             },
         .onInstall =
             [skills](const MarketSkillItem& item) {
                 framework::fireAndForget(skills->installSkill(item.id),
                                          QStringLiteral("hub install"));
             },
         .onUninstall =
             [this, skills](const MarketSkillItem& item) {
                 const QString id = item.id;
                 framework::bindTo(
                     this, confirmMarketSkillUninstall(this, item.displayName),
                     [skills, id](bool yes) {
                         if (yes)
                             framework::fireAndForget(skills->uninstallSkill(id),
                                                      QStringLiteral("hub uninstall"));
                     },
                     QStringLiteral("MarketTab: uninstall"));
             }},
        this);
    column->addWidget(_list, 1);

    connect(_search, &QLineEdit::textEdited, this,
            [skills](const QString& text) { skills->setKeyword(text); });
    const auto follow = [this, skills] {
        _search->setClearShown(!skills->keyword().isEmpty());
        _categories->setSelected(hubChoiceOfGroup(skills->selectedCategory()));
        _visibility->setSelected(skills->selectedVisibility());
    };
    connect(skills.get(), &MurnSkillHubStore::keywordChanged, this, follow);
    connect(skills.get(), &MurnSkillHubStore::selectedCategoryChanged, this, follow);
    connect(skills.get(), &MurnSkillHubStore::selectedVisibilityChanged, this, follow);
    follow();
}

PluginHubTab::PluginHubTab(HubServices services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)) {
    const std::shared_ptr<MurnPluginHubStore> plugins = _services.plugins;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 0);
    column->setSpacing(8);
    _search = new HubSearchField(QStringLiteral("搜索工具箱名称或分组…"), this);
    column->addWidget(_search);
    _groups = new HubChoiceChips(
        hubGroupChoices(), [plugins](QString value) { plugins->setGroup(hubGroupOfChoice(value)); },
        this);
    column->addWidget(_groups);
    _list = new PluginMarketList(
        plugins, false, true,
        {.onTap =
             [this, plugins](const HubPluginItem& item) {
                 const QString id = item.pluginId;
                 PluginDetailBottomSheet::open(
                     this, item,
                     [plugins, id] {
                         framework::fireAndForget(plugins->installPlugin(id),
                                                  QStringLiteral("hub toolbox install"));
                     },
                     [plugins, id] {
                         framework::fireAndForget(plugins->uninstallPlugin(id),
                                                  QStringLiteral("hub toolbox uninstall"));
                     });
             },
         .onInstall =
             [plugins](const HubPluginItem& item) {
                 framework::fireAndForget(plugins->installPlugin(item.pluginId),
                                          QStringLiteral("hub toolbox install"));
             },
         .onUninstall =
             [this, plugins](const HubPluginItem& item) {
                 const QString id = item.pluginId;
                 framework::bindTo(
                     this, confirmToolboxUninstall(this, item.displayName()),
                     [plugins, id](bool yes) {
                         if (yes)
                             framework::fireAndForget(plugins->uninstallPlugin(id),
                                                      QStringLiteral("hub toolbox uninstall"));
                     },
                     QStringLiteral("PluginHubTab: uninstall"));
             }},
        this);
    column->addWidget(_list, 1);
    connect(_search, &QLineEdit::textEdited, this,
            [plugins](const QString& text) { plugins->setKeyword(text); });
    const auto follow = [this, plugins] {
        _search->setClearShown(!plugins->keyword().isEmpty());
        _groups->setSelected(hubChoiceOfGroup(plugins->selectedGroup()));
    };
    connect(plugins.get(), &MurnPluginHubStore::keywordChanged, this, follow);
    connect(plugins.get(), &MurnPluginHubStore::selectedGroupChanged, this, follow);
    follow();
}

}  // namespace quintarel
