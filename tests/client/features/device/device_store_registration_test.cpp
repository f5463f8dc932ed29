#include "client/features/device/device_store_registration.h"

#include <gtest/gtest.h>

#include <QVariant>

#include "framework/platform/service_locator.h"
#include "models/stores/device_store.h"
#include "support/run_task.h"

namespace {

TEST(DeviceStoreRegistration, TheStoreStartsEmptyAndWritesItsTextForm) {
    auto& locator = framework::getIt();
    for (const client::StartupStep& step : client::deviceStoreRegistration().startup) {
        testing_support::runTask(step.run(locator));
    }
    ASSERT_TRUE(locator.isRegistered<models::DeviceStore>());
    const auto store = locator.get<models::DeviceStore>();
    EXPECT_EQ(store->property("scanning"), QVariant(false));
    EXPECT_EQ(store->property("batteryLevel"), QVariant(0));
    EXPECT_EQ(store->property("curtSyncCount"), QVariant(0));
    EXPECT_FALSE(store->deviceInfo());
    EXPECT_EQ(store->toString(),
              "scanning: false,\nbatteryLevel: 0,\ncurtSyncCount: 0,\ndeviceInfo: null\n    ");
    locator.unregister<models::DeviceStore>();
}

}  // namespace
