#include "quintarel/widgets/murn_page_services.h"

#include "framework/config/application.h"
#include "framework/stores/auth_store.h"
#include "models/stores/item_store.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/network/murn_cloud_api.h"
#include "quintarel/services/dream/auto_dream_store.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/murn_settings_dialog.h"

namespace quintarel {

namespace {

template <class T>
std::shared_ptr<T> pageService(framework::ServiceLocator& locator) {
    return locator.isRegistered<T>() ? locator.get<T>() : nullptr;
}

}  // namespace

MurnPageServices MurnPageServices::fromLocator() {
    framework::ServiceLocator& locator = framework::Application::getIt();
    return {.murns = pageService<MurnStore>(locator),
            .repository = pageService<MurnRepository>(locator),
            .assets = pageService<MurnAssetStore>(locator),
            .directory = pageService<MurnDirectoryService>(locator),
            .dream = pageService<AutoDreamStore>(locator),
            .skills = pageService<SkillRegistry>(locator),
            .settings = pageService<MurnSettingsDialog>(locator),
            .cloud = pageService<MurnCloudApi>(locator),
            .items = pageService<models::ItemStore>(locator),
            .auth = pageService<framework::AuthStore>(locator),
            .hub = HubServices::fromLocator()};
}

}  // namespace quintarel
