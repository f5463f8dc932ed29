#include "client/features/device/device_routes.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "client/features/common/device_debug_route.h"
#include "framework/config/application.h"
#include "framework/platform/service_locator.h"
#include "framework/screen/screen_app_bar.h"
#include "hardware/bluetooth/ble_rc_connect_service.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/simulated/simulated_ble_transport.h"
#include "hardware/screen/device_debug_widget.h"
#include "hardware/screen/device_finder_screen.h"
#include "models/api/device_api.h"
#include "support/auth_store_fixture.h"

namespace {

class DeviceRoutesTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        auto& locator = framework::getIt();
        locator.registerSingleton(std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {}));
        locator.registerSingleton(std::make_shared<models::DeviceApi>(dio));
    }
    void TearDown() override {
        framework::getIt().unregister<models::DeviceApi>();
        framework::getIt().unregister<framework::AuthStore>();
        AuthStoreTest::TearDown();
    }
};

TEST_F(DeviceRoutesTest, TheFinderRouteHidesTheNavigationBarAndBuildsTheFinder) {
    client::RouteTable table;
    client::registerDeviceRoutes(table);
    ASSERT_EQ(table.shellRoutes.size(), 4u);
    const framework::Route& route = table.shellRoutes.front();
    EXPECT_EQ(route.path, "/device/finder");
    EXPECT_EQ(route.navBar, framework::NavBar::hidden);

    appStore->setShowNavBar(true);
    std::unique_ptr<QWidget> page(route.builder(framework::RouteState{}));
    auto* finder = qobject_cast<hardware::DeviceFinderScreen*>(page.get());
    ASSERT_NE(finder, nullptr);
    EXPECT_FALSE(appStore->showNavBar());
}

TEST_F(DeviceRoutesTest, BothConnectRoutesBuildTheDebugScreenFromTheExtraMap) {
    auto& locator = framework::getIt();
    auto sdk = std::make_shared<hardware::BleRcRingSdk>();
    locator.registerSingleton(sdk);
    locator.registerSingleton(std::make_shared<hardware::BleRcConnectService>(
        *sdk, std::make_shared<hardware::SimulatedBleTransport>(),
        framework::Application::eventBus()));
    client::RouteTable table;
    client::registerDeviceRoutes(table);
    // The subject workspace places the same screen under "/subject" as "connect".
    std::vector<framework::Route> routes{table.shellRoutes[1],
                                         client::deviceDebugRoute(QStringLiteral("connect"))};
    QStringList paths;
    for (const framework::Route& route : routes) {
        paths << route.path;
        EXPECT_EQ(route.navBar, framework::NavBar::hidden);
        framework::RouteState state;
        state.extra =
            QVariantMap{{"macAddress", QString(hardware::SimulatedBleTransport::kKnownRing)},
                        {"deviceId", 1},
                        {"deviceName", "演示戒指"},
                        {"deviceType", 1}};
        std::unique_ptr<QWidget> page(route.builder(state));
        auto* screen = qobject_cast<hardware::DeviceDebugWidget*>(page.get());
        ASSERT_NE(screen, nullptr);
        auto* bar = screen->findChild<framework::ScreenAppBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->title()->text(), "演示戒指 数据");
    }
    EXPECT_EQ(paths, (QStringList{"/device/connect", "connect"}));
    locator.unregister<hardware::BleRcConnectService>();
    locator.unregister<hardware::BleRcRingSdk>();
}

}  // namespace
