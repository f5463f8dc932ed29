#include "quintarel/app/murn_screen_services.h"

#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "models/stores/item_store.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/data/skill_repository.h"
#include "quintarel/network/murn_cloud_api.h"
#include "quintarel/services/dream/auto_dream_store.h"
#include "quintarel/services/murn_config_service.h"
#include "quintarel/services/murn_sedimentation_service.h"
#include "quintarel/stores/extended_workspace_store.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/stores/murn_plugin_hub_store.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/workspace/add_workspace_dialog.h"

namespace quintarel {

namespace {

template <class T>
std::shared_ptr<T> registeredOrNull(framework::ServiceLocator& locator) {
    return locator.isRegistered<T>() ? locator.get<T>() : nullptr;
}

}  // namespace

HubServices hubServicesOf(framework::ServiceLocator& locator) {
    return {.skills = registeredOrNull<MurnSkillHubStore>(locator),
            .plugins = registeredOrNull<MurnPluginHubStore>(locator),
            .murns = registeredOrNull<MurnStore>(locator),
            .repository = registeredOrNull<SkillRepository>(locator),
            .registry = registeredOrNull<SkillRegistry>(locator),
            .preferences = registeredOrNull<framework::PreferenceStore>(locator)};
}

MurnPageServices murnPageServicesOf(framework::ServiceLocator& locator) {
    return {.murns = registeredOrNull<MurnStore>(locator),
            .repository = registeredOrNull<MurnRepository>(locator),
            .assets = registeredOrNull<MurnAssetStore>(locator),
            .directory = registeredOrNull<MurnDirectoryService>(locator),
            .dream = registeredOrNull<AutoDreamStore>(locator),
            .skills = registeredOrNull<SkillRegistry>(locator),
            .settings = registeredOrNull<MurnSettingsDialog>(locator),
            .cloud = registeredOrNull<MurnCloudApi>(locator),
            .items = registeredOrNull<models::ItemStore>(locator),
            .auth = registeredOrNull<framework::AuthStore>(locator),
            .hub = hubServicesOf(locator)};
}

MurnConfigServices murnConfigServicesOf(framework::ServiceLocator& locator) {
    return {registeredOrNull<MurnStore>(locator), registeredOrNull<MurnConfigService>(locator),
            registeredOrNull<ExtendedWorkspaceStore>(locator),
            registeredOrNull<MurnSedimentationService>(locator),
            registeredOrNull<framework::LanguageStore>(locator)};
}

MurnSettingsServices murnSettingsServicesOf(framework::ServiceLocator& locator) {
    MurnSettingsServices services;
    services.config = murnConfigServicesOf(locator);
    services.assets = registeredOrNull<MurnAssetStore>(locator);
    services.dream = registeredOrNull<AutoDreamStore>(locator);
    services.hub = hubServicesOf(locator);
    services.askNewWorkspace = [](QWidget* context, QStringList aliases) {
        return AddWorkspaceDialog::show(context, std::move(aliases));
    };
    return services;
}

}  // namespace quintarel
