#include "quintarel/widgets/hub/hub_store_lists.h"

#include "framework/platform/fire_and_forget.h"
#include "framework/widgets/dialogs.h"
#include "quintarel/stores/murn_plugin_hub_store.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/widgets/hub/plugin_card.h"

namespace quintarel {

namespace {

const QString kHubLoadFailed = QStringLiteral("加载失败，请检查网络后重试");

}  // namespace

SkillMarketList::SkillMarketList(std::shared_ptr<MurnSkillHubStore> store, bool fullWidth,
                                 bool dividers, HubCardActions<MarketSkillItem> actions,
                                 QWidget* parent)
    : HubCardList({.count = [s = store.get()] { return int(s->marketSkills().size()); },
                   .key = [s = store.get()](int i) { return s->marketSkills()[i].id; },
                   .create = [fullWidth, actions](QWidget* parent) -> QWidget* {
                       return new MarketSkillCard(MarketSkillItem(), fullWidth, actions, parent);
                   },
                   .bind =
                       [s = store.get()](QWidget* card, int i) {
                           static_cast<MarketSkillCard*>(card)->setItem(s->marketSkills()[i]);
                       },
                   .cardWidth = fullWidth ? 0 : MarketSkillCard::kWidth,
                   .cardHeight = MarketSkillCard::kHeight,
                   .gap = 10,
                   .dividers = dividers},
                  parent),
      _store(std::move(store)) {
    MurnSkillHubStore* s = _store.get();
    connect(s, &MurnSkillHubStore::marketSkillsReset, this, [this] {
        reset();
        follow();
    });
    connect(s, &MurnSkillHubStore::marketSkillsAppended, this, [this](int first, int count) {
        appended(first, count);
        follow();
    });
    connect(s, &MurnSkillHubStore::marketSkillChanged, this, [this](int row) { changed(row); });
    connect(s, &MurnSkillHubStore::isLoadingMarketChanged, this, [this] { follow(); });
    connect(s, &MurnSkillHubStore::marketErrorChanged, this, [this] { follow(); });
    connect(s, &MurnSkillHubStore::hasMoreMarketChanged, this, [this] { follow(); });
    connect(this, &HubCardList::nearEnd, this,
            [s] { framework::fireAndForget(s->loadMore(), QStringLiteral("hub market page")); });
    connect(this, &HubCardList::retryRequested, this, [s] {
        framework::fireAndForget(s->loadMarket(true), QStringLiteral("hub market reload"));
    });
    reset();
    follow();
}

void SkillMarketList::follow() {
    const bool empty = _store->marketSkills().isEmpty();
    setHasMore(_store->hasMoreMarket());
    if (empty && _store->isLoadingMarket())
        showLoading();
    else if (empty && _store->marketError())
        showError(kHubLoadFailed);
    else if (empty)
        showEmpty(QStringLiteral("暂无专长"));
    else
        showItems();
}

PluginMarketList::PluginMarketList(std::shared_ptr<MurnPluginHubStore> store, bool fullWidth,
                                   bool dividers, HubCardActions<HubPluginItem> actions,
                                   QWidget* parent)
    : HubCardList({.count = [s = store.get()] { return int(s->plugins().size()); },
                   .key = [s = store.get()](int i) { return s->plugins()[i].pluginId; },
                   .create = [fullWidth, actions](QWidget* parent) -> QWidget* {
                       return new PluginCard(HubPluginItem(), fullWidth, actions, parent);
                   },
                   .bind = [s = store.get()](
                               QWidget* card,
                               int i) { static_cast<PluginCard*>(card)->setItem(s->plugins()[i]); },
                   .cardWidth = fullWidth ? 0 : PluginCard::kWidth,
                   .cardHeight = PluginCard::kHeight,
                   .gap = 10,
                   .dividers = dividers},
                  parent),
      _store(std::move(store)) {
    MurnPluginHubStore* s = _store.get();
    connect(s, &MurnPluginHubStore::pluginsReset, this, [this] {
        reset();
        follow();
    });
    connect(s, &MurnPluginHubStore::pluginsAppended, this, [this](int first, int count) {
        appended(first, count);
        follow();
    });
    connect(s, &MurnPluginHubStore::pluginChanged, this, [this](int row) { changed(row); });
    connect(s, &MurnPluginHubStore::isLoadingChanged, this, [this] { follow(); });
    connect(s, &MurnPluginHubStore::pluginErrorChanged, this, [this] { follow(); });
    connect(s, &MurnPluginHubStore::hasMoreChanged, this, [this] { follow(); });
    connect(this, &HubCardList::nearEnd, this,
            [s] { framework::fireAndForget(s->loadMore(), QStringLiteral("hub toolbox page")); });
    connect(this, &HubCardList::retryRequested, this, [s] {
        framework::fireAndForget(s->loadPlugins(true), QStringLiteral("hub toolbox reload"));
    });
    reset();
    follow();
}

void PluginMarketList::follow() {
    const bool empty = _store->plugins().isEmpty();
    setHasMore(_store->hasMore());
    if (empty && _store->isLoading())
        showLoading();
    else if (empty && _store->pluginError())
        showError(kHubLoadFailed);
    else if (empty)
        showEmpty(QStringLiteral("暂无可用工具箱"));
    else
        showItems();
}

QCoro::Task<bool> confirmMarketSkillUninstall(QWidget* context, QString displayName) {
    QCoro::Task<std::optional<bool>> ask = framework::showConfirm(
        context,
        QStringLiteral("确认从当前 Murn 移除专长「") + displayName + QStringLiteral("」？"),
        {.confirmButtonText = QStringLiteral("卸载"),
         .dialogType = framework::DialogType::error,
         .title = QStringLiteral("移除专长")});
    const std::optional<bool> answer = co_await std::move(ask);
    co_return answer == true;
}

QCoro::Task<bool> confirmToolboxUninstall(QWidget* context, QString displayName) {
    QCoro::Task<std::optional<bool>> ask = framework::showConfirm(
        context,
        QStringLiteral("确认从当前 Murn 移除工具箱「") + displayName + QStringLiteral("」？"),
        {.confirmButtonText = QStringLiteral("禁用"),
         .dialogType = framework::DialogType::error,
         .title = QStringLiteral("移除工具箱")});
    const std::optional<bool> answer = co_await std::move(ask);
    co_return answer == true;
}

}  // namespace quintarel
