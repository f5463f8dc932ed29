#include "client/app/registration/file_preview_debug_registration.h"

#include <memory>

#include "framework/platform/service_locator.h"
#include "quintarel/services/murn_harness_install_source.h"
#include "quintarel/stores/murn_store.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/skills/routine_executor.h"
#include "velmora/stores/provider_store.h"
#include "velmora/stores/resource_observability_store.h"
#include "velmora/stores/resource_registry_store.h"
#include "velmora/widgets/debug/debug_info_dialog_view.h"
#include "velmora/widgets/resource/file_preview_single.h"

namespace client {

namespace {

template <class T>
T* registeredOrNull(framework::ServiceLocator& locator) {
    return locator.getIfRegistered<T>().get();
}

velmora::DebugInfoServices debugInfoServices() {
    framework::ServiceLocator& locator = framework::getIt();
    velmora::DebugInfoServices services;
    services.providerStore = registeredOrNull<velmora::ProviderStore>(locator);
    services.registryStore = registeredOrNull<velmora::ResourceRegistryStore>(locator);
    services.observabilityStore = registeredOrNull<velmora::ResourceObservabilityStore>(locator);
    services.registry = registeredOrNull<velmora::ResourceRegistry>(locator);
    if (locator.isRegistered<quintarel::MurnStore>())
        services.harnessSource = std::make_shared<quintarel::MurnHarnessInstallSource>(
            locator.get<quintarel::MurnStore>(), locator);
    // Nothing registers an executor: a run ends with the locator's not-registered failure.
    services.routineExecutor = [] { return framework::getIt().get<velmora::RoutineExecutor>(); };
    return services;
}

QCoro::Task<> registerFileViewers(framework::ServiceLocator& locator) {
    locator.registerSingleton<velmora::FilePreviewOpener>(
        std::make_shared<velmora::FilePreviewSingleOpener>());
    locator.registerSingleton<velmora::DebugInfoDialog>(
        std::make_shared<velmora::ModalDebugInfoDialog>(&debugInfoServices));
    co_return;
}

}  // namespace

RegistrationModule filePreviewDebugRegistration() {
    return {
        .subsystem = QStringLiteral("file preview and debug panels"),
        .startup = {{StartupPhase::agentFramework, registerFileViewers,
                     QStringLiteral("FilePreviewOpener")}},
    };
}

}  // namespace client
