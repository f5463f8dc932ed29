// The simulated ring's automatic-measurement settings: one per kind, written and read back, and
// the switches for a missing reply and a reply of another kind.
#include <gtest/gtest.h>

#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/simulated/simulated_ring.h"

namespace {

using hardware::AutoMode;

QString intervalOf(const QList<QByteArray>& frames) {
    if (frames.size() != 1) return QStringLiteral("frames: %1").arg(frames.size());
    return hardware::BleRcRingSdk::getAutoHeart(frames.first())
        .toJson()["dicData"]["intervalTime"]
        .get<QString>();
}

TEST(SimulatedRingAutoConfigTest, EachKindKeepsItsOwnSetting) {
    hardware::BleRcRingSdk sdk;
    hardware::SimulatedRing ring(QStringLiteral("ring"), QDate(2026, 1, 31), 1);
    EXPECT_EQ(intervalOf(ring.answer(sdk.getAutomaticReq(AutoMode::autoHeartRate))), "30");
    EXPECT_EQ(intervalOf(ring.answer(sdk.getAutomaticReq(AutoMode::autoSpo2))), "60");

    const auto ack = ring.answer(sdk.setAutomaticHRMonitoringReq(
        hardware::OpenWorkMode::interval, 10, 8, 0, 22, 0, 127, AutoMode::autoSpo2));
    ASSERT_EQ(ack.size(), 1);
    EXPECT_EQ(quint8(ack.first()[0]), 0x2A);
    EXPECT_EQ(intervalOf(ring.answer(sdk.getAutomaticReq(AutoMode::autoSpo2))), "10");
    EXPECT_EQ(intervalOf(ring.answer(sdk.getAutomaticReq(AutoMode::autoHeartRate))), "30");

    ring.faults.dropNextAutoConfigReply = true;
    EXPECT_TRUE(ring.answer(sdk.getAutomaticReq(AutoMode::autoTemp)).isEmpty());
    EXPECT_EQ(intervalOf(ring.answer(sdk.getAutomaticReq(AutoMode::autoTemp))), "30");

    ring.faults.autoConfigReplyKind = 2;
    EXPECT_EQ(intervalOf(ring.answer(sdk.getAutomaticReq(AutoMode::autoHrv))), "10");
    ring.faults = {};
    ring.faults.silent = true;
    EXPECT_TRUE(ring.answer(sdk.getAutomaticReq(AutoMode::autoHrv)).isEmpty());
}

}  // namespace
