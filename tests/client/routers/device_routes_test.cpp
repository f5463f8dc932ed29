#include "client/routers/device_routes.h"

#include <gtest/gtest.h>

#include "framework/platform/service_locator.h"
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
    ASSERT_EQ(table.shellRoutes.size(), 1u);
    const framework::Route& route = table.shellRoutes.front();
    EXPECT_EQ(route.path, "/device/finder");
    EXPECT_EQ(route.navBar, framework::NavBar::hidden);

    appStore->setShowNavBar(true);
    std::unique_ptr<QWidget> page(route.builder(framework::RouteState{}));
    auto* finder = qobject_cast<hardware::DeviceFinderScreen*>(page.get());
    ASSERT_NE(finder, nullptr);
    EXPECT_FALSE(appStore->showNavBar());
}

}  // namespace
