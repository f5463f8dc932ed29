#include "client/app/registration/scenario_registration.h"

#include <memory>

#include "framework/platform/service_locator.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/scenario/scenario_resolver.h"
#include "velmora/widgets/ui_document_view/renderer/scenario_ui_renderer.h"

namespace client {

namespace {

QCoro::Task<> registerScenarioResolver(framework::ServiceLocator& locator) {
    locator.registerFactory<velmora::ScenarioResolver>([&locator] {
        std::shared_ptr<const velmora::ResourceRegistry> registry;
        if (locator.isRegistered<velmora::ResourceRegistry>())
            registry = locator.get<velmora::ResourceRegistry>();
        return std::make_shared<velmora::ScenarioResolver>(std::move(registry));
    });
    co_return;
}

// The chat draws the scenario UIs of structured outputs through it: every flat UI record and
// document gets its panel.
QCoro::Task<> registerScenarioUiRenderer(framework::ServiceLocator& locator) {
    locator.registerSingleton<velmora::IScenarioUiRenderer>(
        std::make_shared<velmora::ScenarioUiRendererRegistry>());
    co_return;
}

}  // namespace

RegistrationModule scenarioRegistration() {
    return {.subsystem = QStringLiteral("scenario apps"),
            .startup = {{StartupPhase::agentFramework, registerScenarioResolver,
                         QStringLiteral("ScenarioResolver")},
                        {StartupPhase::agentFramework, registerScenarioUiRenderer,
                         QStringLiteral("IScenarioUiRenderer")}}};
}

}  // namespace client
