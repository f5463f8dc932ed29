#include "client/features/device/device_routes.h"

#include "client/features/common/device_debug_route.h"
#include "client/features/device/device_screen.h"
#include "framework/platform/ble/ble_transport.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "hardware/screen/device_finder_screen.h"
#include "models/api/device_api.h"
#include "models/api/subject_api.h"

namespace client {

namespace {

QWidget* deviceScreen(qint64 deviceId) {
    auto& locator = framework::getIt();
    return new DeviceScreen(deviceId, locator.get<models::DeviceApi>(),
                            locator.get<framework::AppStore>(), locator.get<framework::AuthStore>(),
                            locator.get<models::SubjectApi>());
}

}  // namespace

void registerDeviceRoutes(RouteTable& table) {
    framework::Route finder;
    finder.path = QStringLiteral("/device/finder");
    finder.navBar = framework::NavBar::hidden;
    finder.builder = [](const framework::RouteState&) -> QWidget* {
        setNavBarShown(false);
        auto& locator = framework::getIt();
        std::shared_ptr<framework::BleTransport> transport;
        if (locator.isRegistered<framework::BleTransport>()) {
            transport = locator.get<framework::BleTransport>();
        }
        auto auth = locator.get<framework::AuthStore>();
        return new hardware::DeviceFinderScreen(locator.get<models::DeviceApi>(), transport,
                                                [auth] { return auth->merchant(); });
    };
    table.shellRoutes.push_back(std::move(finder));

    table.shellRoutes.push_back(deviceDebugRoute(QStringLiteral("/device/connect")));

    framework::Route devices;
    devices.path = QStringLiteral("/device");
    devices.navBar = framework::NavBar::shown;
    devices.builder = [](const framework::RouteState&) -> QWidget* {
        setNavBarShown(true);
        return deviceScreen(-1);
    };
    table.shellRoutes.push_back(std::move(devices));

    framework::Route subjectDevice;
    subjectDevice.path = QStringLiteral("/subject/device/:deviceId");
    subjectDevice.navBar = framework::NavBar::hidden;
    subjectDevice.builder = [](const framework::RouteState& state) -> QWidget* {
        setNavBarShown(false);
        bool ok = false;
        const qint64 id = state.pathParameters.value(QStringLiteral("deviceId")).toLongLong(&ok);
        return deviceScreen(ok ? id : -1);
    };
    table.shellRoutes.push_back(std::move(subjectDevice));
}

}  // namespace client
