#include "quintarel/widgets/hub/market_home_tab.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "quintarel/stores/murn_plugin_hub_store.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/widgets/hub/detail_panels.h"
#include "quintarel/widgets/hub/hub_filters.h"
#include "quintarel/widgets/hub/hub_store_lists.h"

namespace quintarel {

namespace {

constexpr int kDetailColumnWidth = 360;

}  // namespace

MarketHomeTab::MarketHomeTab(HubServices services, bool desktop, QWidget* parent)
    : QWidget(parent), _services(std::move(services)), _desktop(desktop) {
    MurnSkillHubStore* skills = _services.skills.get();
    MurnPluginHubStore* plugins = _services.plugins.get();
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    auto* main = new QWidget(this);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(12, 10, 12, 0);
    column->setSpacing(8);
    _search = new HubSearchField(QStringLiteral("搜索专长..."), main);
    column->addWidget(_search);
    if (plugins) {
        _subTabCtrl = new QTabBar(main);
        _subTabCtrl->addTab(QStringLiteral("发现专长"));
        _subTabCtrl->addTab(QStringLiteral("工具箱市场"));
        _subTabCtrl->setExpanding(false);
        column->addWidget(_subTabCtrl);
    }
    _chips = new QStackedWidget(main);
    _skillChips = new HubChoiceChips(
        hubGroupChoices(),
        [skills](QString value) { skills->setCategory(hubGroupOfChoice(value)); }, _chips);
    _chips->addWidget(_skillChips);
    if (plugins) {
        _pluginChips = new HubChoiceChips(
            hubGroupChoices(),
            [plugins](QString value) { plugins->setGroup(hubGroupOfChoice(value)); }, _chips);
        _chips->addWidget(_pluginChips);
    }
    column->addWidget(_chips);

    _lists = new QStackedWidget(main);
    _skillList = new SkillMarketList(
        _services.skills, true, false,
        {.onTap = [this](const MarketSkillItem& item) { _openSkill(item); },
         .onInstall =
             [skills](const MarketSkillItem& item) {
                 framework::fireAndForget(skills->installSkill(item.id),
                                          QStringLiteral("hub install"));
             },
         .onUninstall = [this](const MarketSkillItem& item) { _uninstallSkill(item); }},
        _lists);
    _lists->addWidget(_skillList);
    if (plugins) {
        _pluginList = new PluginMarketList(
            _services.plugins, true, false,
            {.onTap = [this](const HubPluginItem& item) { _openPlugin(item); },
             .onInstall =
                 [plugins](const HubPluginItem& item) {
                     framework::fireAndForget(plugins->installPlugin(item.pluginId),
                                              QStringLiteral("hub toolbox install"));
                 },
             .onUninstall = [this](const HubPluginItem& item) { _uninstallPlugin(item); }},
            _lists);
        _lists->addWidget(_pluginList);
    }
    column->addWidget(_lists, 1);
    _row->addWidget(main, 1);

    connect(_search, &QLineEdit::textEdited, this, [this, skills, plugins](const QString& text) {
        if (_subTabCtrl && _subTabCtrl->currentIndex() == 1)
            plugins->setKeyword(text);
        else
            skills->setKeyword(text);
    });
    connect(skills, &MurnSkillHubStore::keywordChanged, this, &MarketHomeTab::followKeyword);
    connect(skills, &MurnSkillHubStore::selectedCategoryChanged, this, [this, skills] {
        _skillChips->setSelected(hubChoiceOfGroup(skills->selectedCategory()));
    });
    _skillChips->setSelected(hubChoiceOfGroup(skills->selectedCategory()));
    // The desktop column follows the install marks of the list.
    connect(skills, &MurnSkillHubStore::marketSkillsChanged, this, [this, skills] {
        if (!_skillDetail) return;
        for (const MarketSkillItem& item : skills->marketSkills()) {
            if (item.id != _skillDetail->id) continue;
            if (item.installState == _skillDetail->installState) return;
            _skillDetail->installState = item.installState;
            _skillDetail->localSkillId = item.localSkillId;
            showDetail();
            return;
        }
    });
    if (plugins) {
        connect(_subTabCtrl, &QTabBar::currentChanged, this, &MarketHomeTab::_onTabChanged);
        connect(plugins, &MurnPluginHubStore::keywordChanged, this, &MarketHomeTab::followKeyword);
        connect(plugins, &MurnPluginHubStore::selectedGroupChanged, this, [this, plugins] {
            _pluginChips->setSelected(hubChoiceOfGroup(plugins->selectedGroup()));
        });
        _pluginChips->setSelected(hubChoiceOfGroup(plugins->selectedGroup()));
        connect(plugins, &MurnPluginHubStore::pluginsChanged, this, [this, plugins] {
            if (!_pluginItem) return;
            for (const HubPluginItem& item : plugins->plugins()) {
                if (item.pluginId != _pluginItem->pluginId) continue;
                if (item.installState == _pluginItem->installState) return;
                _pluginItem = item;
                showDetail();
                return;
            }
        });
    }
    followKeyword();
}

void MarketHomeTab::_onTabChanged() {
    const bool toolbox = _subTabCtrl && _subTabCtrl->currentIndex() == 1;
    _search->setPlaceholderText(toolbox ? QStringLiteral("搜索工具箱...")
                                        : QStringLiteral("搜索专长..."));
    _chips->setCurrentIndex(toolbox ? 1 : 0);
    _lists->setCurrentIndex(toolbox ? 1 : 0);
    showDetail();
    // The one search box filters the list that is shown.
    if (toolbox)
        _services.plugins->setKeyword(_search->text());
    else
        _services.skills->setKeyword(_search->text());
    followKeyword();
}

void MarketHomeTab::followKeyword() {
    const bool toolbox = _subTabCtrl && _subTabCtrl->currentIndex() == 1;
    _search->setClearShown(toolbox ? !_services.plugins->keyword().isEmpty()
                                   : !_services.skills->keyword().isEmpty());
}

void MarketHomeTab::_openSkill(const MarketSkillItem& item) {
    framework::bindTo(
        this, _services.skills->skillDetail(item),
        [this](MarketSkillDetail detail) {
            if (_desktop) {
                _skillDetail = std::move(detail);
                showDetail();
                return;
            }
            const std::shared_ptr<MurnSkillHubStore> skills = _services.skills;
            const QString id = detail.id;
            SkillDetailBottomSheet::open(
                this, std::move(detail),
                [skills, id] {
                    framework::fireAndForget(skills->installSkill(id),
                                             QStringLiteral("hub install"));
                },
                [skills, id] {
                    framework::fireAndForget(skills->uninstallSkill(id),
                                             QStringLiteral("hub uninstall"));
                },
                _services);
        },
        QStringLiteral("MarketHomeTab: detail"));
}

void MarketHomeTab::_openPlugin(const HubPluginItem& item) {
    if (_desktop) {
        _pluginItem = item;
        showDetail();
        return;
    }
    const std::shared_ptr<MurnPluginHubStore> plugins = _services.plugins;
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
}

void MarketHomeTab::_uninstallSkill(const MarketSkillItem& item) {
    const QString id = item.id;
    framework::bindTo(
        this, confirmMarketSkillUninstall(this, item.displayName),
        [this, id](bool yes) {
            if (!yes) return;
            framework::fireAndForget(_services.skills->uninstallSkill(id),
                                     QStringLiteral("hub uninstall"));
            if (_skillDetail && _skillDetail->id == id) {
                _skillDetail.reset();
                showDetail();
            }
        },
        QStringLiteral("MarketHomeTab: uninstall"));
}

void MarketHomeTab::_uninstallPlugin(const HubPluginItem& item) {
    const QString id = item.pluginId;
    framework::bindTo(
        this, confirmToolboxUninstall(this, item.displayName()),
        [this, id](bool yes) {
            if (!yes) return;
            framework::fireAndForget(_services.plugins->uninstallPlugin(id),
                                     QStringLiteral("hub toolbox uninstall"));
            if (_pluginItem && _pluginItem->pluginId == id) {
                _pluginItem.reset();
                showDetail();
            }
        },
        QStringLiteral("MarketHomeTab: toolbox uninstall"));
}

void MarketHomeTab::showDetail() {
    if (_detail) {
        _detail->hide();
        _detail->deleteLater();
        _detail = nullptr;
    }
    if (!_desktop) return;
    const bool toolbox = _subTabCtrl && _subTabCtrl->currentIndex() == 1;
    if (!toolbox && _skillDetail) {
        const std::shared_ptr<MurnSkillHubStore> skills = _services.skills;
        const MarketSkillItem item = *_skillDetail;
        _detail =
            new SkillDetailPanel(*_skillDetail,
                                 {.onInstall =
                                      [skills, id = item.id] {
                                          framework::fireAndForget(skills->installSkill(id),
                                                                   QStringLiteral("hub install"));
                                      },
                                  .onUninstall = [this, item] { _uninstallSkill(item); },
                                  .onClose =
                                      [this] {
                                          _skillDetail.reset();
                                          showDetail();
                                      }},
                                 _services, this);
    } else if (toolbox && _pluginItem) {
        const std::shared_ptr<MurnPluginHubStore> plugins = _services.plugins;
        const HubPluginItem item = *_pluginItem;
        _detail = new PluginDetailPanel(item,
                                        {.onInstall =
                                             [plugins, id = item.pluginId] {
                                                 framework::fireAndForget(
                                                     plugins->installPlugin(id),
                                                     QStringLiteral("hub toolbox install"));
                                             },
                                         .onUninstall = [this, item] { _uninstallPlugin(item); },
                                         .onClose =
                                             [this] {
                                                 _pluginItem.reset();
                                                 showDetail();
                                             }},
                                        this);
    }
    if (!_detail) return;
    _detail->setFixedWidth(kDetailColumnWidth);
    _row->addWidget(_detail);
}

}  // namespace quintarel
