#include "plat/hardware_service.h"

#include <gtest/gtest.h>

#include "framework/core/event/event_bus.h"
#include "framework/platform/service_locator.h"
#include "hardware/bluetooth/ble_rc_band_service.h"
#include "hardware/bluetooth/ble_rc_ring_service.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/simulated/simulated_ble_transport.h"
#include "support/manual_schedule_clock.h"

namespace {

TEST(HardwareServiceTest, LocalServiceHoldsTheRegisteredDeviceServices) {
    framework::ServiceLocator locator;
    framework::EventBus bus;
    auto clock = std::make_shared<testing_support::ManualScheduleClock>(
        QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
    auto transport = std::make_shared<hardware::SimulatedBleTransport>();
    auto sdk = std::make_shared<hardware::BleRcRingSdk>();
    auto ring = std::make_shared<hardware::BleRcRingService>(
        *sdk, hardware::BleRcRingService::Daos{}, nullptr, transport, bus, nullptr, clock);
    auto band =
        std::make_shared<hardware::BleRcBandService>(*sdk, nullptr, nullptr, transport, bus, clock);
    locator.registerSingleton(sdk);
    locator.registerSingleton(ring);
    locator.registerSingleton(band);

    const plat::LocalHardwareService local(locator);
    EXPECT_FALSE(local.isWeb());
    EXPECT_EQ(local.ringService(), ring);
    EXPECT_EQ(local.bandService(), band);
    EXPECT_EQ(local.sdk(), sdk);
    EXPECT_TRUE(plat::WebHardwareService().isWeb());
}

}  // namespace
