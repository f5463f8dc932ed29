#include "quintarel/widgets/hub/hub_services.h"

#include "framework/config/application.h"
#include "framework/data/sharedpref/preference_store.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/data/skill_repository.h"
#include "quintarel/stores/murn_plugin_hub_store.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/stores/murn_store.h"

namespace quintarel {

namespace {

template <class T>
std::shared_ptr<T> registered(framework::ServiceLocator& locator) {
    return locator.isRegistered<T>() ? locator.get<T>() : nullptr;
}

}  // namespace

HubServices HubServices::fromLocator() {
    framework::ServiceLocator& locator = framework::Application::getIt();
    return {.skills = registered<MurnSkillHubStore>(locator),
            .plugins = registered<MurnPluginHubStore>(locator),
            .murns = registered<MurnStore>(locator),
            .repository = registered<SkillRepository>(locator),
            .registry = registered<SkillRegistry>(locator),
            .preferences = registered<framework::PreferenceStore>(locator)};
}

}  // namespace quintarel
