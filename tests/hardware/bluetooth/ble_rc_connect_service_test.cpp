#include "hardware/bluetooth/ble_rc_connect_service.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

#include "hardware/bluetooth/ring_link_fixture.h"
#include "hardware/device_config.h"
#include "support/log_capture.h"

namespace {

using hardware::BleConnState;
using hardware::SimulatedBleTransport;

class BleRcConnectServiceTest : public ::testing::Test, public hardware_testing::RingLinkFixture {
protected:
    BleRcConnectServiceTest() {
        bus.on(framework::EventType::bleDeviceConnStateChangeDebug,
               [this](const QVariant& state) { states.append(state.value<BleConnState>()); });
        QLoggingCategory::setFilterRules(QStringLiteral("hardware.link.debug=true"));
    }
    ~BleRcConnectServiceTest() override { QLoggingCategory::setFilterRules({}); }

    QList<BleConnState> states;
    testing_support::LogCapture logs;
};

TEST_F(BleRcConnectServiceTest, GuardsDropFramesAndSayWhy) {
    connect.sendBleReq({});
    EXPECT_TRUE(logs.contains("数据不能为空"));
    connect.sendBleReq(sdk.getDeviceBatteryLevelReq());
    EXPECT_TRUE(logs.contains("蓝牙未连接"));

    // A ring without its notify characteristic, or with the two swapped, is never ready.
    for (const bool swapped : {false, true}) {
        connect.disConnDevice();
        states.clear();
        ring().faults.missingCharacteristics = !swapped;
        ring().faults.swappedCharacteristics = swapped;
        connect.connDevice(QLatin1String(SimulatedBleTransport::kKnownRing));
        pump();
        EXPECT_EQ(states, QList<BleConnState>{BleConnState::connecting}) << swapped;
        connect.sendBleReq(sdk.getDeviceBatteryLevelReq());
        EXPECT_TRUE(logs.contains("蓝牙服务未发现"));
        EXPECT_TRUE(ring().requests().isEmpty());
    }
}

TEST_F(BleRcConnectServiceTest, TheSimulatedRingsAreInRange) {
    EXPECT_EQ(transport->adapterState(), framework::BleAdapterState::on);
    transport->startScan();
    const auto found = transport->scanResults();
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].address, SimulatedBleTransport::kKnownRing);
    EXPECT_EQ(found[0].name, "演示戒指");
    EXPECT_EQ(found[1].address, SimulatedBleTransport::kUnknownRing);
    // Both hold the same month; only the known ring's records carry its server id.
    const auto* unknown = transport->ring(QLatin1String(SimulatedBleTransport::kUnknownRing));
    EXPECT_EQ(unknown->history().hrv.size(), ring().history().hrv.size());
    EXPECT_EQ(ring().history().hrv.first().deviceId, SimulatedBleTransport::kKnownRingServerId);

    // A frame of the wrong length or checksum is ignored, as the ring does.
    QByteArray bad = sdk.getDeviceBatteryLevelReq();
    bad[15] = char(bad[15] + 1);
    EXPECT_TRUE(ring().answer(bad).isEmpty());
    EXPECT_TRUE(ring().answer(sdk.getDeviceBatteryLevelReq().left(15)).isEmpty());
    EXPECT_TRUE(ring().requests().isEmpty());
}

TEST_F(BleRcConnectServiceTest, ConnectingTwiceWithTheLinkUpKeepsTheHandle) {
    connect.connDevice(QLatin1String(SimulatedBleTransport::kKnownRing));
    pump();
    const auto first = connect.device();
    connect.connDevice(QLatin1String(SimulatedBleTransport::kKnownRing));
    pump();
    EXPECT_EQ(states, (QList<BleConnState>{BleConnState::connecting, BleConnState::connected,
                                           BleConnState::connecting, BleConnState::connected}));
    EXPECT_EQ(connect.device(), first);
    EXPECT_EQ(connect.connectionState(), framework::BleLinkState::connected);
    EXPECT_EQ(connect.services().size(), 2);

    QList<QVariant> frames;
    bus.on(framework::EventType::bleDeviceNotifyDataDebug,
           [&frames](const QVariant& f) { frames.append(f); });
    connect.sendBleReq(sdk.getDeviceBatteryLevelReq());
    pump();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].toList().mid(0, 2), (QVariantList{0x13, 86}));
}

TEST_F(BleRcConnectServiceTest, ReconnectKeepsTheOldHandleUntilDisconnected) {
    ring().faults.dropLinkAfterFrames = 1;
    connect.connDevice(QLatin1String(SimulatedBleTransport::kKnownRing));
    pump();
    connect.sendBleReq(sdk.getDeviceBatteryLevelReq());
    pump();
    EXPECT_EQ(states.last(), BleConnState::disconnect);

    // Without disConnDevice the kept handle is reconnected, whatever address is asked for.
    connect.connDevice(QLatin1String(SimulatedBleTransport::kUnknownRing));
    pump();
    EXPECT_TRUE(logs.contains("蓝牙设备断开连接,尝试重连"));
    EXPECT_EQ(connect.device()->address(), SimulatedBleTransport::kKnownRing);
    EXPECT_EQ(states.last(), BleConnState::connected);

    connect.disConnDevice();
    EXPECT_EQ(connect.device(), nullptr);
    EXPECT_EQ(connect.connectionState(), framework::BleLinkState::disconnected);
    connect.connDevice(QLatin1String(SimulatedBleTransport::kUnknownRing));
    pump();
    EXPECT_EQ(connect.device()->address(), SimulatedBleTransport::kUnknownRing);
    EXPECT_EQ(connect.macAddress(), SimulatedBleTransport::kUnknownRing);

    // A device out of range: the attempt times out and leaves the handle.
    connect.disConnDevice();
    connect.connDevice(QStringLiteral("02:00:00:00:00:09"));
    pump();
    EXPECT_TRUE(logs.contains("连接设备超时"));
    EXPECT_EQ(connect.connectionState(), framework::BleLinkState::disconnected);
}

// The record named with a connect becomes the current wearable once its ring is linked, and
// stays so after the link drops; a kept handle of another ring does not make it current.
TEST_F(BleRcConnectServiceTest, TheRecordOfTheLinkedRingBecomesTheCurrentDevice) {
    hardware::DeviceConfig::currentDevice.reset();
    const auto record = [](const char* mac, qint64 id) {
        models::DeviceInfo device = models::DeviceInfo::from(QLatin1String(mac), 1);
        device.id = id;
        return device;
    };
    const auto current = [] {
        const auto& device = hardware::DeviceConfig::currentDevice;
        return device ? device->id : 0;
    };
    connect.connDevice(QLatin1String(SimulatedBleTransport::kKnownRing));
    pump();
    EXPECT_EQ(current(), 0) << "a connect without a record names none";

    connect.connDevice(QLatin1String(SimulatedBleTransport::kKnownRing),
                       record(SimulatedBleTransport::kKnownRing, 1));
    pump();
    EXPECT_EQ(current(), 1) << "the link was already up";

    ring().faults.dropLinkAfterFrames = 1;
    connect.sendBleReq(sdk.getDeviceBatteryLevelReq());
    pump();
    ASSERT_EQ(states.last(), BleConnState::disconnect);
    EXPECT_EQ(current(), 1) << "after the link dropped";

    // The kept handle of the known ring is reconnected for the unknown ring's record.
    connect.connDevice(QLatin1String(SimulatedBleTransport::kUnknownRing),
                       record(SimulatedBleTransport::kUnknownRing, 5));
    pump();
    ASSERT_EQ(states.last(), BleConnState::connected);
    EXPECT_EQ(current(), 1) << "another ring's handle";

    connect.disConnDevice();
    connect.connDevice(QLatin1String(SimulatedBleTransport::kUnknownRing),
                       record(SimulatedBleTransport::kUnknownRing, 5));
    pump();
    EXPECT_EQ(current(), 5) << "a new handle for the named ring";
    hardware::DeviceConfig::currentDevice.reset();
}

}  // namespace
