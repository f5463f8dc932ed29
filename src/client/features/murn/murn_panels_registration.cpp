#include "client/features/murn/murn_panels_registration.h"

#include "framework/platform/service_locator.h"
#include "quintarel/widgets/murn_panel_factories.h"

namespace client {

namespace {

QCoro::Task<> registerMurnPanels(framework::ServiceLocator& locator) {
    quintarel::registerMurnPanelFactories(locator);
    co_return;
}

}  // namespace

RegistrationModule murnPanelsRegistration() {
    return {.subsystem = QStringLiteral("personal agent panels"),
            .startup = {{StartupPhase::agentFramework, registerMurnPanels}}};
}

}  // namespace client
