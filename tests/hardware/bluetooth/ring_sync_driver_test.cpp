#include "hardware/bluetooth/ring_sync_driver.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

#include "hardware/bluetooth/ring_link_fixture.h"
#include "support/log_capture.h"

namespace {

using hardware::BleConnState;
using hardware::BleRcRingSdkCode;
using hardware::SimulatedBleTransport;
using hardware_testing::RingLinkFixture;

constexpr qint64 kDevice = 1;

class RingSyncDriverTest : public ::testing::Test, public RingLinkFixture {
protected:
    RingSyncDriverTest()
        : driver(sdk, bus, clock, kDevice,
                 [this](const QByteArray& frame) { connect.sendBleReq(frame); }) {
        QObject::connect(&driver, &hardware::RingSyncDriver::changed, [this] {
            if (statuses.isEmpty() || statuses.last() != driver.state().statusText)
                statuses.append(driver.state().statusText);
        });
        driver.initListenBleNotify();
    }

    // Connects the known ring and runs the sync to its end; the virtual time it took.
    qint64 sync() {
        connect.connDevice(QLatin1String(SimulatedBleTransport::kKnownRing));
        pump();
        return runUntil([this] { return !driver.running() && !driver.state().loading; }, 130000);
    }

    QStringList requestCodes() {
        QStringList codes;
        for (const QByteArray& r : ring().requests())
            codes.append(QString::fromLatin1(r.left(2).toHex()));
        return codes;
    }

    hardware::RingSyncDriver driver;
    QStringList statuses;
};

TEST_F(RingSyncDriverTest, HappySyncWalksTheNineStepsAndCollectsTheSeededMonth) {
    const qint64 took = sync();
    EXPECT_EQ(requestCodes(), (QStringList{"1300", "5100", "5200", "5300", "5500", "5600", "5400",
                                           "6600", "4100"}));
    EXPECT_EQ(statuses,
              (QStringList{"设备连接中", "连接成功", "加载电量中", "加载活动数据中",
                           "加载睡眠数据中", "加载静态心率数据中", "加载HRV数据中",
                           "加载动态心率数据中", "加载血氧数据中", "加载设备时间", "加载完毕"}));
    EXPECT_LT(took, 5000);  // every step ends by its end mark, not by silence
    const auto& s = driver.state();
    const auto& seed = ring().history();
    EXPECT_EQ(s.totalSuccessCount, 9);
    EXPECT_FALSE(s.loading);
    EXPECT_EQ(s.batteryLevel, 86);
    EXPECT_EQ(s.records.totalStepList, seed.totalSteps);
    EXPECT_EQ(s.records.detailStepList, seed.detailSteps);
    EXPECT_EQ(s.records.sleepList, seed.sleep);
    EXPECT_EQ(s.records.staticHeartList, seed.staticHeart);
    EXPECT_EQ(s.records.hrvList, seed.hrv);
    EXPECT_EQ(s.records.dynamicHeartList, seed.dynamicHeart);
    EXPECT_EQ(s.records.spo2List, seed.spo2);
    EXPECT_TRUE(s.records.temperatureList.isEmpty());
    EXPECT_EQ(seed.staticHeart.size(), 31 * 48);
    ASSERT_TRUE(s.deviceTime.has_value());

    // The device clock ticks on; a later connected report starts no second sync.
    const QDateTime shown = *s.deviceTime;
    clock->advance(std::chrono::seconds(3));
    EXPECT_EQ(shown.secsTo(*driver.state().deviceTime), 3);
    const auto before = ring().requests().size();
    driver.onBleConnStateChange(BleConnState::connected);
    runUntil([] { return false; }, 3000);
    EXPECT_EQ(driver.state().statusText, "连接成功");
    EXPECT_EQ(ring().requests().size(), before);
}

TEST_F(RingSyncDriverTest, SilentRingEndsAfterAboutNinetyFiveSecondsWithEmptyLists) {
    ring().faults.silent = true;
    const qint64 took = sync();
    EXPECT_GE(took, 90000);
    EXPECT_LE(took, 100000);
    EXPECT_EQ(requestCodes().size(), 9);
    EXPECT_EQ(driver.state().statusText, "加载完毕");
    EXPECT_TRUE(driver.state().records.staticHeartList.isEmpty());
    EXPECT_TRUE(driver.state().records.detailStepList.isEmpty());
    EXPECT_EQ(driver.state().batteryLevel, 0);
}

TEST_F(RingSyncDriverTest, PagedTransferAsksForEachFurtherFiftyFrames) {
    ring().faults.pauseEvery50Frames = true;
    sync();
    // 1,488 static readings are 115 frames and an end frame: two pauses.
    EXPECT_EQ(requestsHex().count("55 02 00 00 00 00 00 00 00 00 00 00 00 00 00 57"), 2);
    EXPECT_EQ(driver.state().records.staticHeartList, ring().history().staticHeart);
    EXPECT_EQ(driver.state().records.detailStepList, ring().history().detailSteps);
    EXPECT_EQ(driver.state().totalSuccessCount, 9);
}

TEST_F(RingSyncDriverTest, DroppedLinkKeepsWhatArrivedAndEndsByTimeouts) {
    ring().faults.dropLinkAfterFrames = 40;
    testing_support::LogCapture logs;
    QLoggingCategory::setFilterRules(QStringLiteral("hardware.link.debug=true"));
    sync();
    QLoggingCategory::setFilterRules({});
    EXPECT_EQ(driver.state().connState, BleConnState::disconnect);
    EXPECT_TRUE(logs.contains("蓝牙未连接"));
    EXPECT_EQ(driver.state().statusText, "加载完毕");
    const auto& got = driver.state().records.detailStepList;
    EXPECT_GT(got.size(), 0);
    EXPECT_LT(got.size(), ring().history().detailSteps.size());
    EXPECT_EQ(got, ring().history().detailSteps.mid(0, got.size()));
}

// Each fault leaves the sync running to its end without an exception leaving dispatch.
TEST_F(RingSyncDriverTest, MalformedFramesAreDroppedOneByOne) {
    auto& f = ring().faults;
    f.unknownCodes = true;
    f.truncatedFrames = true;
    f.badBcdByte = true;
    f.duplicates = true;
    sync();
    const auto& s = driver.state();
    EXPECT_EQ(s.statusText, "加载完毕");
    EXPECT_EQ(s.batteryLevel, 0);  // the battery reply came without its value
    EXPECT_FALSE(s.deviceTime.has_value());
    // Every history frame lost its first record to the bad hour, and came twice.
    const auto& seed = ring().history().staticHeart;
    EXPECT_EQ(s.records.staticHeartList.size(), 2 * (seed.size() - (seed.size() + 12) / 13));
    EXPECT_FALSE(s.records.staticHeartList.contains(seed.first()));
    EXPECT_EQ(s.records.staticHeartList.value(0), seed.value(1));
}

TEST_F(RingSyncDriverTest, ALateBatteryReplyCountsForTheStepThenCurrent) {
    ring().faults.lateReplies = true;
    connect.connDevice(QLatin1String(SimulatedBleTransport::kKnownRing));
    pump();
    // The silent battery step is left after ten seconds; the daily totals are asked for.
    runUntil([this] { return driver.state().syncCode == BleRcRingSdkCode::getTotalStepCode; },
             15000);
    ASSERT_EQ(driver.state().syncCode, BleRcRingSdkCode::getTotalStepCode);
    ring().faults.lateReplies = false;
    transport->releaseHeldReplies();
    pump();
    EXPECT_EQ(driver.state().batteryLevel, 86);
    // The battery's end mark and the totals' own count for the current step: one tick moves on.
    runUntil([] { return false; }, 200);
    EXPECT_EQ(driver.state().syncCode, BleRcRingSdkCode::getActivityDetailCode);
}

TEST_F(RingSyncDriverTest, ANameThatIsNoUtf8IsDropped) {
    ring().faults.badUtf8Name = true;
    QByteArray request(16, '\0');
    request[0] = '\x3E';
    request[15] = '\x3E';
    const QByteArray reply = ring().answer(request).value(0);
    ASSERT_EQ(static_cast<quint8>(reply[0]), 0x3E);
    testing_support::LogCapture logs;
    QLoggingCategory::setFilterRules(QStringLiteral("hardware.link.debug=true"));
    driver.dispatcher().dispatch(reply);
    QLoggingCategory::setFilterRules({});
    EXPECT_TRUE(logs.contains("发生错误 BleRcRingSdkCode.getDeviceNameCode"));
}

TEST_F(RingSyncDriverTest, PayloadsThatAreNoByteListsAreIgnored) {
    auto& dispatcher = driver.dispatcher();
    for (const QVariant& payload :
         {QVariant(), QVariant(QByteArray("\x13\x50")), QVariant(QVariantList{}),
          QVariant(QVariantList{0x13, 300}), QVariant(QVariantList{0x13, QStringLiteral("x")})}) {
        dispatcher.bleNotify(payload);
    }
    EXPECT_EQ(driver.state().totalSuccessCount, 0);
    dispatcher.bleNotify(QVariantList{0x13, 55});
    EXPECT_EQ(driver.state().batteryLevel, 55);
    EXPECT_EQ(driver.state().totalSuccessCount, 1);
}

TEST_F(RingSyncDriverTest, HrvFrameBeforeAnyReadRequestIsADeleteConfirmation) {
    const auto& record = ring().history().hrv;
    ASSERT_FALSE(record.isEmpty());
    QByteArray frame = ring().answer(sdk.getHRVDataWithModeReq(0)).value(0);
    sdk.isReadHrv = false;
    driver.dispatcher().dispatch(frame);
    EXPECT_TRUE(driver.state().records.hrvList.isEmpty());
    sdk.isReadHrv = true;
    driver.dispatcher().dispatch(frame);
    EXPECT_EQ(driver.state().records.hrvList, record.mid(0, 8));
}

class RingCommandTest : public RingSyncDriverTest {
protected:
    void SetUp() override {
        sync();
        ASSERT_EQ(driver.state().statusText, "加载完毕");
    }

    QString lastRequests(int n) { return requestsHex().mid(requestsHex().size() - n).join(" | "); }
};

TEST_F(RingCommandTest, CalibrationSetsTheRingClock) {
    const QDateTime set(QDate(2026, 3, 31), QTime(10, 0, 0));
    connect.sendBleReq(sdk.setDeviceTimeReq(set));
    pump();
    EXPECT_EQ(toasts.value(toasts.size() - 1), "同步成功");
    connect.sendBleReq(sdk.getDeviceTimeReq());
    pump();
    ASSERT_TRUE(driver.state().deviceTime.has_value());
    EXPECT_LE(std::abs(driver.state().deviceTime->secsTo(set)), 1);
}

TEST_F(RingCommandTest, MeasurementStopsAtTheFirstPositiveReading) {
    int redraws = 0;
    driver.state().measureType = 2;
    driver.state().measureRefresh = [&redraws] { ++redraws; };
    connect.sendBleReq(sdk.getRealTimeStepReq(true, false));
    connect.sendBleReq(sdk.getRealTimeHealthyDatReq(2, true, 30));
    pump();
    EXPECT_EQ(lastRequests(3),
              "09 01 00 00 00 00 00 00 00 00 00 00 00 00 00 0a | "
              "28 02 01 00 1e 00 00 00 00 00 00 00 00 00 00 49 | "
              "28 02 00 00 1e 00 00 00 00 00 00 00 00 00 00 48");
    EXPECT_EQ(redraws, 3);  // the step reading, the zero reading, the positive one
    ASSERT_TRUE(driver.state().realtimeData.has_value());
    EXPECT_EQ(driver.state().realtimeData->heartRate, 72);
    EXPECT_FALSE(driver.state().measureRefresh);
}

TEST_F(RingCommandTest, AutomaticConfigurationIsReadAndWritten) {
    connect.sendBleReq(sdk.getAutomaticReq(hardware::AutoMode::autoHeartRate));
    pump();
    const auto& s = driver.state();
    EXPECT_EQ(s.openWorkMode, hardware::OpenWorkMode::interval);
    EXPECT_EQ(s.startTime, QTime(8, 0));
    EXPECT_EQ(s.endTime, QTime(22, 0));
    EXPECT_EQ(s.weekDays, (QList<int>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(s.intervalTime, 30);

    connect.sendBleReq(sdk.setAutomaticHRMonitoringReq(hardware::OpenWorkMode::always, 15, 7, 30,
                                                       21, 45, 0x15,
                                                       hardware::AutoMode::autoHeartRate));
    pump();
    EXPECT_EQ(toasts.value(toasts.size() - 1), "设置成功");
    connect.sendBleReq(sdk.getAutomaticReq(hardware::AutoMode::autoHeartRate));
    pump();
    EXPECT_EQ(s.openWorkMode, hardware::OpenWorkMode::always);
    EXPECT_EQ(s.startTime, QTime(7, 30));
    EXPECT_EQ(s.endTime, QTime(21, 45));
    EXPECT_EQ(s.weekDays, (QList<int>{1, 0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(s.intervalTime, 15);
}

TEST_F(RingCommandTest, ResetIsConfirmedByAToast) {
    connect.sendBleReq(sdk.resetReq());
    pump();
    EXPECT_EQ(toasts.value(toasts.size() - 1), "设备重置成功,如需再次使用,请重新放到充电仓上激活!");
}

}  // namespace
