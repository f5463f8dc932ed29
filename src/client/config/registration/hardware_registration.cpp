#include "client/config/registration/hardware_registration.h"

#include <memory>

#include "client/config/registration/rest_client_registration.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "hardware/sqlite/dao/dwd_2318_data_dao.h"
#include "hardware/sqlite/dao/health_upload_daos.h"
#include "hardware/sqlite/db/health_provider_registry.h"
#include "models/api/device_api.h"
#include "models/api/device_repository.h"

namespace client {

namespace {

QCoro::Task<> registerDeviceRepository(framework::ServiceLocator& locator) {
    locator.registerSingleton(
        std::make_shared<models::DeviceRepository>(locator.get<models::DeviceApi>()));
    co_return;
}

QCoro::Task<> registerHealthProviders(framework::ServiceLocator& locator) {
    hardware::registerHealthProviders(locator);
    co_return;
}

template <class... Dao>
void registerDaosOver(framework::ServiceLocator& locator,
                      const std::shared_ptr<models::DeviceRepository>& repository) {
    (locator.registerSingleton(
         std::make_shared<Dao>(locator.get<typename Dao::ProviderType>(), repository)),
     ...);
}

QCoro::Task<> registerUploadDaos(framework::ServiceLocator& locator) {
    registerDaosOver<hardware::DwdBloodOxygenDao, hardware::DwdStaticHRDao, hardware::DwdHrvDao,
                     hardware::DwdTemperatureDao, hardware::DwdDetailStepDao, hardware::DwdSleepDao,
                     hardware::DwdTotalStepDao, hardware::DwdDynamicHrDao>(
        locator, locator.get<models::DeviceRepository>());
    locator.registerSingleton(std::make_shared<hardware::DwdBloodPressureDao>());
    locator.registerSingleton(std::make_shared<hardware::DwdRriDao>());
    auto auth = locator.get<framework::AuthStore>();
    locator.registerSingleton(std::make_shared<hardware::Dwd2318DataDao>(
        locator.get<hardware::Dwd2318PPGProvider>(), locator.get<hardware::Dwd2318EDAProvider>(),
        locator.get<hardware::Dwd2318ACCProvider>(),
        locator.get<hardware::Dwd2318ActivityIntensityProvider>(), locator.get<models::DeviceApi>(),
        [auth] { return auth->merchant(); }));
    co_return;
}

}  // namespace

RegistrationModule hardwareRegistration() {
    return {
        .subsystem = QStringLiteral("wearable device link and health store"),
        .startup = {
            {StartupPhase::wearables, registerRestClientsOver<models::DeviceApi>,
             QStringLiteral("DeviceApi")},
            {StartupPhase::wearables, registerDeviceRepository, QStringLiteral("DeviceRepository")},
            {StartupPhase::wearables, registerHealthProviders, QStringLiteral("HealthDatabase")},
            {StartupPhase::wearables, registerUploadDaos, QStringLiteral("DwdBloodOxygenDao")},
        }};
}

}  // namespace client
