#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <functional>

#include "support/print_to.h"

namespace {

using hardware::AutoMode;
using hardware::BleRcRingSdk;
using hardware::OpenWorkMode;

// "13 00 … 13" style, upper case.
std::string hexOf(const QByteArray& frame) { return frame.toHex(' ').toUpper().toStdString(); }

QDateTime at(int offsetSeconds) {
    return QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9), QTimeZone(offsetSeconds));
}

TEST(RingRequestFrames, BuildTheDocumentedBytes) {
    BleRcRingSdk sdk;
    struct Case {
        const char* name;
        std::function<QByteArray()> build;
        const char* hex;
    };
    const QDateTime local(QDate(2025, 3, 7), QTime(14, 5, 9));
    const Case cases[] = {
        {"battery", [&] { return sdk.getDeviceBatteryLevelReq(); },
         "13 00 00 00 00 00 00 00 00 00 00 00 00 00 00 13"},
        {"reset", [&] { return sdk.resetReq(); },
         "12 00 00 00 00 00 00 00 00 00 00 00 00 00 00 12"},
        {"device time read", [&] { return sdk.getDeviceTimeReq(); },
         "41 00 00 00 00 00 00 00 00 00 00 00 00 00 00 41"},
        {"automatic setting",
         [&] {
             return sdk.setAutomaticHRMonitoringReq(OpenWorkMode::interval, 10, 0, 0, 23, 59, 127,
                                                    AutoMode::autoHeartRate);
         },
         "2A 02 00 00 23 59 7F 0A 00 01 00 00 00 00 00 32"},
        {"automatic read", [&] { return sdk.getAutomaticReq(AutoMode::autoSpo2); },
         "2B 02 00 00 00 00 00 00 00 00 00 00 00 00 00 2D"},
        {"device time at UTC+8", [&] { return sdk.setDeviceTimeReq(at(8 * 3600)); },
         "01 25 03 07 14 05 09 00 08 00 00 00 00 00 00 5A"},
        {"device time at UTC-5", [&] { return sdk.setDeviceTimeReq(at(-5 * 3600)); },
         "01 25 03 07 14 05 09 00 FB 00 00 00 00 00 00 4D"},
        {"device time at UTC+5:30", [&] { return sdk.setDeviceTimeReq(at(5 * 3600 + 1800)); },
         "01 25 03 07 14 05 09 00 05 00 00 00 00 00 00 57"},
        {"sleep start", [&] { return sdk.getDetailSleepDataWithModeReq(0, local); },
         "53 00 00 00 25 03 07 14 05 09 00 00 00 00 00 A4"},
        {"sleep continue", [&] { return sdk.getDetailSleepDataWithModeReq(2); },
         "53 02 00 00 00 00 00 00 00 00 00 00 00 00 00 55"},
        {"daily totals", [&] { return sdk.getTotalActivityDataWithModeReq(0, QDate(2025, 3, 7)); },
         "51 00 00 00 25 03 07 00 00 00 00 00 00 00 00 80"},
        {"hrv delete", [&] { return sdk.getHRVDataWithModeReq(BleRcRingSdk::kDeleteMode); },
         "56 99 00 00 00 00 00 00 00 00 00 00 00 00 00 EF"},
        {"delete as 153", [&] { return sdk.getHRVDataWithModeReq(153); },
         "56 99 00 00 00 00 00 00 00 00 00 00 00 00 00 EF"},
        {"heart rate for 1000 s", [&] { return sdk.getRealTimeHealthyDatReq(2, true, 1000); },
         "28 02 01 00 E8 03 00 00 00 00 00 00 00 00 00 16"},
        {"measurement start", [&] { return sdk.getRealTimeHealthyDatReq(2, true, 30); },
         "28 02 01 00 1E 00 00 00 00 00 00 00 00 00 00 49"},
        {"measurement stop", [&] { return sdk.getRealTimeHealthyDatReq(2, false, 30); },
         "28 02 00 00 1E 00 00 00 00 00 00 00 00 00 00 48"},
        {"steps on", [&] { return sdk.getRealTimeStepReq(true, false); },
         "09 01 00 00 00 00 00 00 00 00 00 00 00 00 00 0A"},
        {"year 2100",
         [&] { return sdk.getSpo2DataReq(0, QDateTime(QDate(2100, 1, 2), QTime(3, 4, 5))); },
         "66 00 00 00 00 01 02 03 04 05 00 00 00 00 00 75"},
        // An invalid time writes no time stamp; the frame is still sealed.
        {"invalid time", [&] { return sdk.getStaticHRWithModeReq(0, QDateTime()); },
         "55 00 00 00 00 00 00 00 00 00 00 00 00 00 00 55"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray frame = c.build();
        EXPECT_EQ(frame.size(), 16);
        EXPECT_EQ(hexOf(frame), c.hex);
    }
}

TEST(RingRequestFrames, FieldBytesKeepTheirLowBits) {
    EXPECT_EQ(BleRcRingSdk::getTimeValue(59), 0x59);
    EXPECT_EQ(BleRcRingSdk::getTimeValue(2025), 0x25);
    EXPECT_EQ(BleRcRingSdk::getTimeValue(123), 0x23);
    EXPECT_EQ(BleRcRingSdk::getTimeValue(0), 0x00);
    BleRcRingSdk sdk;
    // A week mask above a byte and an interval above 16 bits are cut, not refused.
    const QByteArray frame = sdk.setAutomaticHRMonitoringReq(OpenWorkMode::always, 0x1FFFF, 8, 30,
                                                             22, 0, 0x17F, AutoMode::autoHrv);
    EXPECT_EQ(hexOf(frame), "2A 01 08 30 22 00 7F FF FF 04 00 00 00 00 00 06");
}

TEST(RingRequestFrames, HistoryBuildersSetOnlyTheirOwnFlag) {
    struct Case {
        const char* name;
        std::function<void(BleRcRingSdk&, int)> build;
        bool BleRcRingSdk::*flag;
        bool whenDeleting;
    };
    const Case cases[] = {
        {"totals", [](BleRcRingSdk& s, int m) { s.getTotalActivityDataWithModeReq(m); },
         &BleRcRingSdk::isDeleteTotalStep, true},
        {"detail", [](BleRcRingSdk& s, int m) { s.getDetailActivityDataWithModeReq(m); },
         &BleRcRingSdk::isDeleteActivityDetail, true},
        {"static", [](BleRcRingSdk& s, int m) { s.getStaticHRWithModeReq(m); },
         &BleRcRingSdk::isDeleteStaticHR, true},
        {"dynamic", [](BleRcRingSdk& s, int m) { s.getDynamicHRWithModeReq(m); },
         &BleRcRingSdk::isDeleteDynamicHR, true},
        {"temperature", [](BleRcRingSdk& s, int m) { s.getTemperatureHistoryDataReq(m); },
         &BleRcRingSdk::isDeleteTemperature, true},
        {"hrv", [](BleRcRingSdk& s, int m) { s.getHRVDataWithModeReq(m); },
         &BleRcRingSdk::isReadHrv, false},
    };
    bool BleRcRingSdk::*const allFlags[] = {
        &BleRcRingSdk::isDeleteTotalStep,   &BleRcRingSdk::isDeleteActivityDetail,
        &BleRcRingSdk::isDeleteStaticHR,    &BleRcRingSdk::isDeleteDynamicHR,
        &BleRcRingSdk::isDeleteTemperature, &BleRcRingSdk::isReadHrv};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BleRcRingSdk sdk;
        c.build(sdk, BleRcRingSdk::kDeleteMode);
        EXPECT_EQ(sdk.*c.flag, c.whenDeleting);
        for (auto other : allFlags) {
            if (other != c.flag) {
                EXPECT_FALSE(sdk.*other);
            }
        }
        // 153 writes the delete byte but is a read; every call overwrites the flag.
        c.build(sdk, 153);
        EXPECT_EQ(sdk.*c.flag, !c.whenDeleting);
        c.build(sdk, BleRcRingSdk::kDeleteMode);
        c.build(sdk, 0);
        EXPECT_EQ(sdk.*c.flag, !c.whenDeleting);
    }
    BleRcRingSdk sdk;
    sdk.getDetailSleepDataWithModeReq(BleRcRingSdk::kDeleteMode);
    sdk.getSpo2DataReq(BleRcRingSdk::kDeleteMode);
    for (auto flag : allFlags) EXPECT_FALSE(sdk.*flag);
}

TEST(RingModes, ConvertFallsBackToTheFirstValue) {
    EXPECT_EQ(hardware::autoModeFromCode(3), AutoMode::autoTemp);
    EXPECT_EQ(hardware::autoModeFromCode(4), AutoMode::autoHrv);
    EXPECT_EQ(hardware::autoModeFromCode(0), AutoMode::autoHeartRate);
    EXPECT_EQ(hardware::autoModeFromCode(5), AutoMode::autoHeartRate);
    EXPECT_EQ(hardware::openWorkModeFromCode(2), OpenWorkMode::interval);
    EXPECT_EQ(hardware::openWorkModeFromCode(-1), OpenWorkMode::close);
    EXPECT_EQ(hardware::openWorkModeFromCode(3), OpenWorkMode::close);
}

}  // namespace
