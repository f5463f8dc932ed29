#pragma once

#include <QCoroTask>
#include <memory>

#include "quintarel/models/hub_plugin.h"
#include "quintarel/models/market_skill.h"
#include "quintarel/widgets/hub/hub_card_list.h"
#include "quintarel/widgets/hub/market_skill_card.h"

namespace quintarel {

class MurnPluginHubStore;
class MurnSkillHubStore;

// The skill store's market list as cards: a spinner while the first page loads, the error with
// "重试" (page 1 again), "暂无专长", else the cards with a spinner row while pages remain. It
// follows the store's row signals and asks for the next page near its end. UI thread.
class SkillMarketList : public HubCardList {
public:
    SkillMarketList(std::shared_ptr<MurnSkillHubStore> store, bool fullWidth, bool dividers,
                    HubCardActions<MarketSkillItem> actions, QWidget* parent = nullptr);

private:
    void follow();
    std::shared_ptr<MurnSkillHubStore> _store;
};

// The plug-in store's hub list, the same way, with "暂无可用工具箱".
class PluginMarketList : public HubCardList {
public:
    PluginMarketList(std::shared_ptr<MurnPluginHubStore> store, bool fullWidth, bool dividers,
                     HubCardActions<HubPluginItem> actions, QWidget* parent = nullptr);

private:
    void follow();
    std::shared_ptr<MurnPluginHubStore> _store;
};

// The questions before an uninstall from a market list ("移除专长" / "移除工具箱"); true only
// for the red button.
QCoro::Task<bool> confirmMarketSkillUninstall(QWidget* context, QString displayName);
QCoro::Task<bool> confirmToolboxUninstall(QWidget* context, QString displayName);

}  // namespace quintarel
