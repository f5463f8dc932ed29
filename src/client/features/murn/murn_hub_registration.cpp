#include "client/features/murn/murn_hub_registration.h"

#include <memory>

#include "framework/platform/service_locator.h"
#include "quintarel/app/murn_skill_plugin_hub_module.h"

namespace client {

namespace {

QCoro::Task<> registerMurnHubModule(framework::ServiceLocator& locator) {
    if (!locator.isRegistered<quintarel::MurnHubModule>())
        locator.registerSingleton<quintarel::MurnHubModule>(
            std::make_shared<quintarel::MurnSkillPluginHubModule>());
    co_return;
}

}  // namespace

RegistrationModule murnHubRegistration() {
    return {.subsystem = QStringLiteral("skill and plugin hub"),
            .startup = {{StartupPhase::agentFramework, registerMurnHubModule}}};
}

}  // namespace client
