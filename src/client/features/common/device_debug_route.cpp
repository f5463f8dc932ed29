#include "client/features/common/device_debug_route.h"

#include "client/features/common/route_table.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/platform/deployment_settings.h"
#include "framework/platform/service_locator.h"
#include "framework/platform/system_schedule_clock.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "hardware/bluetooth/ble_rc_connect_service.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/screen/device_debug_widget.h"
#include "models/api/device_api.h"

namespace client {

framework::Route deviceDebugRoute(QString path) {
    framework::Route debug;
    debug.path = std::move(path);
    debug.navBar = framework::NavBar::hidden;
    debug.builder = [](const framework::RouteState& state) -> QWidget* {
        auto& locator = framework::getIt();
        if (locator.isRegistered<framework::AppStore>()) {
            locator.get<framework::AppStore>()->setShowNavBar(false);
        }
        const QVariantMap extra = state.extra.toMap();
        auto auth = locator.get<framework::AuthStore>();
        return new hardware::DeviceDebugWidget(
            {.macAddress = extra.value(QStringLiteral("macAddress")).toString(),
             .deviceId = extra.value(QStringLiteral("deviceId")).toLongLong(),
             .deviceName = extra.value(QStringLiteral("deviceName")).toString(),
             .deviceType = extra.value(QStringLiteral("deviceType"), 1).toLongLong()},
            {.deviceApi = locator.get<models::DeviceApi>(),
             .sdk = *locator.get<hardware::BleRcRingSdk>(),
             .connection = *locator.get<hardware::BleRcConnectService>(),
             .bus = framework::Application::eventBus(),
             .clock = std::make_shared<framework::SystemScheduleClock>(),
             .isAdvanced = [auth] { return auth->isAdvanced(); },
             .miniScreen = framework::Config::isMiniScreen(),
             .protectedMacAddress =
                 framework::DeploymentSettings::value(QStringLiteral("protected_device_mac"))});
    };
    return debug;
}

}  // namespace client
