#include "quintarel/app/murn_screen_services.h"

#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/file_picker.h"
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

HubServices hubServicesOf(framework::ServiceLocator& locator) {
    return {.skills = locator.getIfRegistered<MurnSkillHubStore>(),
            .plugins = locator.getIfRegistered<MurnPluginHubStore>(),
            .murns = locator.getIfRegistered<MurnStore>(),
            .repository = locator.getIfRegistered<SkillRepository>(),
            .registry = locator.getIfRegistered<SkillRegistry>(),
            .preferences = locator.getIfRegistered<framework::PreferenceStore>()};
}

MurnPageServices murnPageServicesOf(framework::ServiceLocator& locator) {
    return {.murns = locator.getIfRegistered<MurnStore>(),
            .repository = locator.getIfRegistered<MurnRepository>(),
            .assets = locator.getIfRegistered<MurnAssetStore>(),
            .directory = locator.getIfRegistered<MurnDirectoryService>(),
            .dream = locator.getIfRegistered<AutoDreamStore>(),
            .skills = locator.getIfRegistered<SkillRegistry>(),
            .settings = locator.getIfRegistered<MurnSettingsDialog>(),
            .cloud = locator.getIfRegistered<MurnCloudApi>(),
            .items = locator.getIfRegistered<models::ItemStore>(),
            .auth = locator.getIfRegistered<framework::AuthStore>(),
            .hub = hubServicesOf(locator)};
}

MurnConfigServices murnConfigServicesOf(framework::ServiceLocator& locator) {
    return {locator.getIfRegistered<MurnStore>(), locator.getIfRegistered<MurnConfigService>(),
            locator.getIfRegistered<ExtendedWorkspaceStore>(),
            locator.getIfRegistered<MurnSedimentationService>(),
            locator.getIfRegistered<framework::LanguageStore>()};
}

MurnSettingsServices murnSettingsServicesOf(framework::ServiceLocator& locator) {
    MurnSettingsServices services;
    services.config = murnConfigServicesOf(locator);
    services.assets = locator.getIfRegistered<MurnAssetStore>();
    services.dream = locator.getIfRegistered<AutoDreamStore>();
    services.hub = hubServicesOf(locator);
    services.askNewWorkspace = [picker = locator.getIfRegistered<framework::FilePicker>()](
                                   QWidget* context, QStringList aliases) {
        return AddWorkspaceDialog::show(context, std::move(aliases), picker);
    };
    return services;
}

}  // namespace quintarel
