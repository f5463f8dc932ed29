#include "client/app/registration/hardware_registration.h"

#include <memory>

#include "client/features/common/register_rest_clients.h"
#include "framework/config/application.h"
#include "framework/platform/ble/ble_transport.h"
#include "framework/platform/ble/qt_ble_transport.h"
#include "framework/platform/deployment_settings.h"
#include "framework/platform/service_locator.h"
#include "framework/platform/system_schedule_clock.h"
#include "framework/stores/auth_store.h"
#include "hardware/bluetooth/biosignal_plugin.h"
#include "hardware/bluetooth/ble_rc_band_service.h"
#include "hardware/bluetooth/ble_rc_connect_service.h"
#include "hardware/bluetooth/ble_rc_device_service.h"
#include "hardware/bluetooth/ble_rc_ring_service.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/simulated/simulated_ble_transport.h"
#include "hardware/sqlite/dao/dwd_2318_data_dao.h"
#include "hardware/sqlite/dao/health_record_writer.h"
#include "hardware/sqlite/dao/health_upload_daos.h"
#include "hardware/sqlite/db/health_provider_registry.h"
#include "models/api/device_api.h"
#include "models/api/device_repository.h"
#include "models/api/user_api.h"
#include "models/stores/user_store.h"
#include "plat/hardware_service.h"
#include "plat/scanner/sane_document_scanner.h"
#include "plat/scanner/simulated_document_scanner.h"
#include "pyruntime/py_runtime_plugin.h"
#include "widgets/device/user_device_healthy.h"

namespace client {

namespace {

// The simulated rings when the deployment names them ("ring"), else the platform's client.
std::shared_ptr<framework::BleTransport> bleTransport() {
    if (framework::DeploymentSettings::value(QStringLiteral("ble_simulated_devices"))
            .split(u',', Qt::SkipEmptyParts)
            .contains(QStringLiteral("ring"))) {
        return std::make_shared<hardware::SimulatedBleTransport>();
    }
    return std::make_shared<framework::QtBleTransport>();
}

QCoro::Task<> registerDeviceLink(framework::ServiceLocator& locator) {
    auto sdk = std::make_shared<hardware::BleRcRingSdk>();
    locator.registerSingleton(sdk);
    auto transport = bleTransport();
    locator.registerSingleton<framework::BleTransport>(transport);
    locator.registerSingleton(std::make_shared<hardware::BleRcConnectService>(
        *sdk, transport, framework::Application::eventBus()));
    co_return;
}

QCoro::Task<> registerDeviceServices(framework::ServiceLocator& locator) {
    auto sdk = locator.get<hardware::BleRcRingSdk>();
    auto transport = locator.get<framework::BleTransport>();
    auto clock = std::make_shared<framework::SystemScheduleClock>();
    auto& bus = framework::Application::eventBus();
    auto ring = std::make_shared<hardware::BleRcRingService>(
        *sdk,
        hardware::BleRcRingService::Daos{
            locator.get<hardware::DwdBloodOxygenDao>(), locator.get<hardware::DwdStaticHRDao>(),
            locator.get<hardware::DwdHrvDao>(), locator.get<hardware::DwdTemperatureDao>(),
            locator.get<hardware::DwdDetailStepDao>(), locator.get<hardware::DwdSleepDao>(),
            locator.get<hardware::DwdTotalStepDao>(), locator.get<hardware::DwdDynamicHrDao>()},
        locator.get<models::UserApi>(), transport, bus, locator.get<hardware::HealthRecordWriter>(),
        clock);
    locator.registerSingleton(ring);
    auto userStore = locator.get<models::UserStore>();
    auto band = std::make_shared<hardware::BleRcBandService>(
        *sdk, locator.get<hardware::Dwd2318DataDao>(),
        [userStore] { return userStore->projectId(); }, transport, bus, clock);
    locator.registerSingleton(band);
    locator.registerSingleton(std::make_shared<hardware::BleRcDeviceService>(ring, band));
    locator.registerSingleton<plat::HardwareService>(
        std::make_shared<plat::LocalHardwareService>(locator));
    locator.registerSingleton(std::make_shared<hardware::BiosignalPlugin>());
    co_return;
}

QCoro::Task<> registerDeviceRepository(framework::ServiceLocator& locator) {
    locator.registerSingleton(
        std::make_shared<models::DeviceRepository>(locator.get<models::DeviceApi>()));
    co_return;
}

QCoro::Task<> registerDeviceHealthPage(framework::ServiceLocator& locator) {
    locator.registerSingleton<widgets::DeviceHealthPageFactory>(
        std::make_shared<widgets::UserDeviceHealthyPageFactory>(locator.get<models::DeviceApi>()));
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

// The demo scanner when the deployment asks for it, else the platform's scanners.
QCoro::Task<> registerDocumentScanner(framework::ServiceLocator& locator) {
    const QString simulated = framework::DeploymentSettings::value(
        QString::fromLatin1(plat::SimulatedDocumentScanner::kDeploymentKey));
    if (!simulated.isEmpty() && simulated != QStringLiteral("0")) {
        locator.registerSingleton<framework::DocumentScanner>(
            std::make_shared<plat::SimulatedDocumentScanner>());
    } else {
        locator.registerSingleton<framework::DocumentScanner>(
            std::make_shared<plat::SaneDocumentScanner>());
    }
    co_return;
}

template <class... Uploader>
void releaseEach(framework::ServiceLocator& locator) {
    ((locator.isRegistered<Uploader>() ? locator.get<Uploader>()->release() : void()), ...);
}

// A ring report or band pass the logout did not wait for sends nothing more, and the services
// start none until the next sign-in, so none of the account's rows or files goes without its
// token or to whoever signs in next; what it did not send stays pending for the account.
QCoro::Task<> releaseUploads(const QString&) {
    releaseEach<hardware::BleRcRingService, hardware::BleRcBandService, hardware::DwdBloodOxygenDao,
                hardware::DwdStaticHRDao, hardware::DwdHrvDao, hardware::DwdTemperatureDao,
                hardware::DwdDetailStepDao, hardware::DwdSleepDao, hardware::DwdTotalStepDao,
                hardware::DwdDynamicHrDao, hardware::Dwd2318DataDao>(framework::getIt());
    co_return;
}

template <class... Service>
void armEach(framework::ServiceLocator& locator, qint64 accountId) {
    ((locator.isRegistered<Service>() ? locator.get<Service>()->arm(accountId) : void()), ...);
}

// The signed-in account's ring reports and band passes start again, without the device of an
// account signed in before it.
QCoro::Task<> armReports(const QString& accountId) {
    armEach<hardware::BleRcRingService, hardware::BleRcBandService>(framework::getIt(),
                                                                    accountId.toLongLong());
    co_return;
}

// The ring belongs to the account that connected it; the next account connects its own.
QCoro::Task<> dropRing(const QString&) {
    auto& locator = framework::getIt();
    if (locator.isRegistered<hardware::BleRcConnectService>()) {
        locator.get<hardware::BleRcConnectService>()->disConnDevice();
    }
    co_return;
}

}  // namespace

RegistrationModule hardwareRegistration() {
    return {
        .subsystem = QStringLiteral("wearable device link and health store"),
        .startup =
            {
                {StartupPhase::wearables, registerDeviceLink,
                 QStringLiteral("BleRcConnectService")},
                {StartupPhase::wearables, registerRestClientsOver<models::DeviceApi>,
                 QStringLiteral("DeviceApi")},
                {StartupPhase::wearables, registerDeviceRepository,
                 QStringLiteral("DeviceRepository")},
                {StartupPhase::wearables, registerDeviceHealthPage,
                 QStringLiteral("DeviceHealthPageFactory")},
                {StartupPhase::wearables, registerHealthProviders,
                 QStringLiteral("HealthDatabase")},
                {StartupPhase::wearables, registerUploadDaos, QStringLiteral("DwdBloodOxygenDao")},
                {StartupPhase::wearables, registerDeviceServices,
                 QStringLiteral("BleRcRingService")},
                {StartupPhase::wearables, registerDocumentScanner,
                 QStringLiteral("DocumentScanner")},
            },
        .postLogin = {{PostLoginPhase::accountReady, armReports}},
        .teardown = {{TeardownPhase::uploads, releaseUploads},
                     {TeardownPhase::deviceLink, dropRing}}};
}

}  // namespace client
