#include "client/features/device/device_store_registration.h"

#include "framework/platform/service_locator.h"
#include "models/stores/device_store.h"

namespace client {

namespace {

QCoro::Task<> registerDeviceStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<models::DeviceStore>());
    co_return;
}

}  // namespace

RegistrationModule deviceStoreRegistration() {
    return {
        .subsystem = QStringLiteral("wearable device link and health store"),
        .startup = {{StartupPhase::appStores, registerDeviceStore, QStringLiteral("DeviceStore")}}};
}

}  // namespace client
