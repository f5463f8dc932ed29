#include "client/features/subject/biosignal_registration.h"

#include <memory>

#include "chat/manager/chat_mgr.h"
#include "client/data/bluetooth/biosignal_service.h"
#include "client/data/bluetooth/simulated/simulated_biosignal_devices.h"
#include "client/data/item_api.h"
#include "framework/config/application.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "hardware/bluetooth/biosignal_plugin.h"
#include "models/stores/user_store.h"
#include "pyruntime/py_runtime_plugin.h"

namespace client {

namespace {

QCoro::Task<> registerBiosignalService(framework::ServiceLocator& locator) {
    // The simulated devices answer the plug-in's channel before anything calls it.
    if (const QStringList models = SimulatedBiosignalDevices::modelsFromDeployment();
        !models.isEmpty()) {
        locator.registerSingleton<BiosignalDiscovery>(
            std::make_shared<SimulatedBiosignalDevices>(models));
    }
    locator.registerSingleton(std::make_shared<BiosignalService>(BiosignalService::Dependencies{
        .plugin = locator.get<hardware::BiosignalPlugin>(),
        .itemApi = locator.get<ItemApi>(),
        .provider = locator.get<framework::LocalBiosignalProvider>(),
        .userStore = locator.get<models::UserStore>(),
        .chatMgr = locator.get<chat::ChatMgr>(),
        .authStore = locator.get<framework::AuthStore>(),
        .bus = &framework::Application::eventBus(),
    }));
    locator.registerSingleton(std::make_shared<pyruntime::PyRuntimePlugin>());
    co_return;
}

}  // namespace

RegistrationModule biosignalRegistration() {
    return {
        .subsystem = QStringLiteral("biosignal acquisition and physiological report"),
        .startup = {
            {StartupPhase::wearables, registerBiosignalService, QStringLiteral("BiosignalService")},
        }};
}

}  // namespace client
