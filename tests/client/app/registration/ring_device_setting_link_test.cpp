// The ring settings card over the real ring service and the simulated rings, after the device
// page's debug screen connected the demo ring.
#include "client/app/registration/ring_device_setting_link.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "chat/widgets/card/sub_widgets/device_setting_card.h"
#include "framework/config/application.h"
#include "hardware/bluetooth/ble_rc_connect_service.h"
#include "hardware/bluetooth/ble_rc_ring_service.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/simulated/simulated_ble_transport.h"
#include "hardware/device_config.h"
#include "hardware/screen/device_debug_widget.h"
#include "models/api/device_api.h"
#include "support/manual_schedule_clock.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using hardware::SimulatedBleTransport;
using testing_support::waitUntil;

class RingDeviceSettingLinkTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        clock =
            std::make_shared<testing_support::ManualScheduleClock>(QDateTime::currentDateTime());
        sdk = std::make_shared<hardware::BleRcRingSdk>();
    }
    void TearDown() override {
        ring.reset();
        connection.reset();
        hardware::DeviceConfig::currentDevice.reset();
        NetworkTest::TearDown();
    }

    // A process just started: nothing linked, no current wearable.
    void freshStart() {
        ring.reset();
        connection.reset();
        hardware::DeviceConfig::currentDevice.reset();
        transport = std::make_shared<SimulatedBleTransport>(clock->now().date());
        connection = std::make_unique<hardware::BleRcConnectService>(
            *sdk, transport, framework::Application::eventBus());
        ring = std::make_shared<hardware::BleRcRingService>(
            *sdk, hardware::BleRcRingService::Daos{}, nullptr, transport,
            framework::Application::eventBus(), nullptr, clock);
    }

    // 设备 → 查找附近设备 → 演示戒指 → 连接设备: the debug screen with what the finder pushes.
    std::unique_ptr<hardware::DeviceDebugWidget> connectOnTheDevicePage() {
        auto screen = std::make_unique<hardware::DeviceDebugWidget>(
            hardware::DeviceDebugWidget::Inputs{
                .macAddress = SimulatedBleTransport::kKnownRing,
                .deviceId = SimulatedBleTransport::kKnownRingServerId,
                .deviceName = QStringLiteral("演示戒指"),
                .deviceType = 1},
            hardware::DeviceDebugWidget::Services{
                .deviceApi = std::make_shared<models::DeviceApi>(dioClient),
                .sdk = *sdk,
                .connection = *connection,
                .bus = framework::Application::eventBus(),
                .clock = clock,
                .isAdvanced = [] { return true; }});
        QSignalSpy started(screen.get(), &hardware::DeviceDebugWidget::started);
        screen->resize(1280, 800);
        screen->show();
        EXPECT_TRUE(waitUntil([&] {
            return !started.isEmpty() &&
                   connection->connectionState() == framework::BleLinkState::connected;
        }));
        return screen;
    }

    std::unique_ptr<chat::DeviceSettingCard> ringCard() {
        models::DeviceSettingMessage message;
        message.info.deviceType = 1;
        message.info.editable = true;
        message.info.text = QStringLiteral("戒指设置");
        for (const char* kind : {"heart", "oxygen"})
            message.info.options.append(framework::OptionItem(QString::fromLatin1(kind)));
        return std::make_unique<chat::DeviceSettingCard>(
            message, [] {}, std::make_shared<client::RingDeviceSettingLink>(ring, sdk));
    }

    std::shared_ptr<testing_support::ManualScheduleClock> clock;
    std::shared_ptr<SimulatedBleTransport> transport;
    std::shared_ptr<hardware::BleRcRingSdk> sdk;
    std::unique_ptr<hardware::BleRcConnectService> connection;
    std::shared_ptr<hardware::BleRcRingService> ring;
};

// Both while the debug screen is open and after it was left (its link dropped), the card finds
// the ring the device page connected, links it through the ring service and reads both kinds.
TEST_F(RingDeviceSettingLinkTest, TheCardReadsTheRingTheDevicePageConnected) {
    for (const bool pageLeft : {false, true}) {
        SCOPED_TRACE(pageLeft ? "after leaving the device page" : "with the device page open");
        freshStart();
        auto page = connectOnTheDevicePage();
        if (pageLeft) page.reset();
        auto card = ringCard();
        EXPECT_TRUE(waitUntil([&] { return card->readStatus() == "当前配置已读取"; }))
            << card->readStatus().toStdString();
        ASSERT_TRUE(ring->connectedDevice().has_value());
        EXPECT_EQ(ring->connectedDevice()->macAddress, SimulatedBleTransport::kKnownRing);
        EXPECT_EQ(ring->connectedDevice()->id, SimulatedBleTransport::kKnownRingServerId);
        for (const auto& item : card->model().items) EXPECT_NE(item.currentLabel(), "待读取");
    }
}

}  // namespace
