#include "quintarel/app/murn_skill_plugin_hub_module.h"

#include "framework/platform/fire_and_forget.h"
#include "framework/platform/service_locator.h"
#include "quintarel/app/murn_screen_services.h"
#include "quintarel/data/skill_repository.h"
#include "quintarel/network/plugin_hub_api.h"
#include "quintarel/network/skill_market_api.h"
#include "quintarel/services/learning/murn_skill_registry.h"
#include "quintarel/stores/murn_plugin_hub_store.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/widgets/setting/murn_settings_shell.h"

namespace quintarel {

namespace {

template <class T>
void unregisterIfThere(framework::ServiceLocator& locator) {
    if (locator.isRegistered<T>()) locator.unregister<T>();
}

}  // namespace

void MurnSkillPluginHubModule::registerSkillRepository(
    framework::ServiceLocator& locator, std::shared_ptr<velmora::AccountDatabase> db) {
    locator.registerSingleton(std::make_shared<SkillRepository>(std::move(db)));
}

void MurnSkillPluginHubModule::registerSkillRegistry(
    framework::ServiceLocator& locator, std::shared_ptr<MurnDirectoryService> directory) {
    locator.registerSingleton<SkillRegistry>(
        std::make_shared<MurnSkillRegistry>(std::move(directory), locator.get<SkillRepository>()));
}

void MurnSkillPluginHubModule::registerHubStores(framework::ServiceLocator& locator,
                                                 HubContext context) {
    auto market = std::make_shared<SkillMarketApi>(context.dio);
    locator.registerSingleton(market);
    auto skills = std::make_shared<MurnSkillHubStore>(
        context.store, market, context.resourceChanged, locator.get<SkillRegistry>(),
        locator.get<SkillRepository>(), context.directory);
    locator.registerSingleton(skills);
    framework::fireAndForget(skills->initialize(), QStringLiteral("MurnSkillHubStore.initialize"));

    auto hub = std::make_shared<PluginHubApi>(context.dio, context.preferences);
    locator.registerSingleton(hub);
    auto plugins = std::make_shared<MurnPluginHubStore>(context.store, context.directory,
                                                        context.resourceChanged, hub);
    locator.registerSingleton(plugins);
    framework::fireAndForget(plugins->initialize(),
                             QStringLiteral("MurnPluginHubStore.initialize"));
    // The settings dialog hosts the hub's panels; one registered before stays.
    if (!locator.isRegistered<MurnSettingsDialog>()) {
        _settingsDialog = std::make_shared<DefaultMurnSettingsDialog>(
            [] { return murnSettingsServicesOf(framework::getIt()); });
        locator.registerSingleton<MurnSettingsDialog>(_settingsDialog);
    }
}

QCoro::Task<> MurnSkillPluginHubModule::releaseHubs(framework::ServiceLocator& locator) {
    if (_settingsDialog && locator.isRegistered<MurnSettingsDialog>() &&
        locator.get<MurnSettingsDialog>() == _settingsDialog)
        locator.unregister<MurnSettingsDialog>();
    _settingsDialog.reset();
    if (locator.isRegistered<MurnPluginHubStore>()) locator.get<MurnPluginHubStore>()->dispose();
    if (locator.isRegistered<MurnSkillHubStore>()) locator.get<MurnSkillHubStore>()->dispose();
    unregisterIfThere<MurnPluginHubStore>(locator);
    unregisterIfThere<PluginHubApi>(locator);
    unregisterIfThere<MurnSkillHubStore>(locator);
    unregisterIfThere<SkillMarketApi>(locator);
    co_return;
}

QCoro::Task<> MurnSkillPluginHubModule::releaseSkills(framework::ServiceLocator& locator) {
    unregisterIfThere<SkillRegistry>(locator);
    unregisterIfThere<SkillRepository>(locator);
    co_return;
}

}  // namespace quintarel
