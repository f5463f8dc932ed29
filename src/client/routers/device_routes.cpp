#include "client/routers/device_routes.h"

#include "framework/platform/ble/ble_transport.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "hardware/screen/device_finder_screen.h"
#include "models/api/device_api.h"

namespace client {

void registerDeviceRoutes(RouteTable& table) {
    framework::Route finder;
    finder.path = QStringLiteral("/device/finder");
    finder.navBar = framework::NavBar::hidden;
    finder.builder = [](const framework::RouteState&) -> QWidget* {
        auto& locator = framework::getIt();
        if (locator.isRegistered<framework::AppStore>()) {
            locator.get<framework::AppStore>()->setShowNavBar(false);
        }
        std::shared_ptr<framework::BleTransport> transport;
        if (locator.isRegistered<framework::BleTransport>()) {
            transport = locator.get<framework::BleTransport>();
        }
        auto auth = locator.get<framework::AuthStore>();
        return new hardware::DeviceFinderScreen(locator.get<models::DeviceApi>(), transport,
                                                [auth] { return auth->merchant(); });
    };
    table.shellRoutes.push_back(std::move(finder));
}

}  // namespace client
