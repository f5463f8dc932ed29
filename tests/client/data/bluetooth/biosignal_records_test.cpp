#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "client/data/bluetooth/safe_path_component.h"
#include "client/data/models/biosignal_device_info.h"
#include "client/data/models/biosignal_sensors_raw_data.h"
#include "hardware/bluetooth/biosignal_types.h"
#include "support/print_to.h"
#include "support/temp_dir_fixture.h"

namespace {

using client::BiosignalDeviceInfo;
using client::BiosignalSensorsRawData;
using hardware::BiosignalConnState;
using hardware::BiosignalSensorClass;

TEST(BiosignalDeviceInfoTest, TheStateComesFromItsExactNameAndTheAddressIsTheIdentity) {
    const BiosignalDeviceInfo connected(QStringLiteral("plux"), QStringLiteral("AA"), 3, 1,
                                        QStringLiteral("CONNECTED"));
    EXPECT_EQ(connected.connState, BiosignalConnState::CONNECTED);
    EXPECT_EQ(BiosignalDeviceInfo(QStringLiteral("x"), QStringLiteral("AA"), 0, 0,
                                  QStringLiteral("connected"))
                  .connState,
              BiosignalConnState::NO_CONNECTION);
    EXPECT_EQ(BiosignalDeviceInfo(QStringLiteral("x"), QStringLiteral("BB"), 0, 0).connState,
              BiosignalConnState::NO_CONNECTION);

    const BiosignalDeviceInfo sameAddress(QStringLiteral("other"), QStringLiteral("AA"), 9, 2);
    EXPECT_TRUE(connected.sameDevice(sameAddress));
    EXPECT_EQ(client::qHash(connected), client::qHash(sameAddress));
    EXPECT_EQ(connected.toString(),
              QStringLiteral("DeviceScanResult{deviceName: plux, macAddress: AA, deviceType: 1, "
                             "connStateStr: CONNECTED, connState: BiosignalConnState.CONNECTED}"));
}

TEST(BiosignalDeviceInfoTest, CloneCopiesStateSensorsAndRowsButNotBusySourcesOrChartRows) {
    BiosignalDeviceInfo device(QStringLiteral("plux"), QStringLiteral("AA"), 3, 1,
                               QStringLiteral("NO_CONNECTION"));
    device.connState = BiosignalConnState::ACQUISITION_OK;
    device.sensors = {{QStringLiteral("ECG"), QStringLiteral("RED"), 1}};
    device.properties = framework::Json{{"description", "biosignalsplux"}};
    device.samplingRate = 500;
    device.sources = framework::Json::array({{{"port", 1}}});
    device.startTime = 42;
    device.startTimeText = QStringLiteral("20261219120000");
    device.pluginText = QStringLiteral("t");
    device.setBusy(true);
    device.rawData.append({{1, 2}, {3, 4}});

    const auto copy = device.clone();
    EXPECT_EQ(copy->connState, BiosignalConnState::ACQUISITION_OK);
    EXPECT_EQ(copy->connStateStr, QStringLiteral("ACQUISITION_OK"));
    EXPECT_EQ(copy->sensors, device.sensors);
    EXPECT_EQ(copy->familyName(), QStringLiteral("biosignalsplux"));
    EXPECT_EQ(copy->samplingRate, 500);
    EXPECT_EQ(copy->startTime, 42);
    EXPECT_EQ(copy->startTimeText, device.startTimeText);
    EXPECT_FALSE(copy->busy());
    EXPECT_TRUE(copy->sources.empty());
    EXPECT_TRUE(copy->pluginText.isEmpty());
    EXPECT_EQ(copy->rowDataCount(), 2);
    EXPECT_EQ(copy->rawData.rowData().size(), 2u);
    EXPECT_TRUE(copy->rawData.chartData().empty());

    QSignalSpy changed(&device.rawData, &BiosignalSensorsRawData::changed);
    device.stopAcquisition();
    EXPECT_EQ(device.startTime, 0);
    EXPECT_TRUE(device.startTimeText.isEmpty());
    EXPECT_EQ(device.rowDataCount(), 0);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(copy->rowDataCount(), 2) << "the copy keeps its rows";
}

TEST(BiosignalSensorsRawDataTest, KeepsTheNewestRowsAndCountsEveryRow) {
    BiosignalSensorsRawData data(3);
    QSignalSpy changed(&data, &BiosignalSensorsRawData::changed);
    data.append({});
    EXPECT_EQ(changed.size(), 0);
    data.append({{1}, {2}});
    data.append({{3}, {4}, {5}});
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(data.rowDataCount(), 5);
    ASSERT_EQ(data.rowData().size(), 3u);
    EXPECT_EQ(data.rowData().front(), QList<qint64>{3});
    EXPECT_EQ(data.chartData().back(), QList<qint64>{5});
    EXPECT_EQ(BiosignalSensorsRawData().capacity(), 4000);
}

TEST(BiosignalSensorClassTest, LabelsAndCodesOfTheSensorClasses) {
    const struct {
        BiosignalSensorClass value;
        const char* label;
        const char* code;
    } cases[] = {
        {BiosignalSensorClass::EMG, "肌电图传感器", "EMG"},
        {BiosignalSensorClass::RESP, "呼吸传感器", "RESPIRATION"},
        {BiosignalSensorClass::RESPI, "呼吸传感器", "RESPI"},
        {BiosignalSensorClass::BVP, "血容量脉冲指夹传感器", "BVP"},
        {BiosignalSensorClass::SpO2, "血氧饱和度传感器", "SpO2"},
        {BiosignalSensorClass::GYRO_Z, "陀螺仪传感器Z", "GYRO_Z"},
        {BiosignalSensorClass::UNKNOWN, "未知传感器", "UNKNOWN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(hardware::biosignal_sensor_class::label(c.value), QString::fromUtf8(c.label));
        EXPECT_EQ(hardware::biosignal_sensor_class::code(c.value), QLatin1String(c.code));
    }
}

TEST(SafePathComponentTest, ReservedCharactersBecomeUnderscoresAndDotNamesAreRefused) {
    const struct {
        QString text;
        std::optional<QString> expected;
    } cases[] = {
        {QStringLiteral("12_345_无编号_1"), QStringLiteral("12_345_无编号_1")},
        {QStringLiteral("../../etc"), QStringLiteral(".._.._etc")},
        {QStringLiteral("a\\b:c*d?e\"f<g>h|i"), QStringLiteral("a_b_c_d_e_f_g_h_i")},
        {QStringLiteral("tab\there\nnul") + QChar(0) + u'x', QStringLiteral("tab_here_nul_x")},
        {QStringLiteral("."), std::nullopt},
        {QStringLiteral(".."), std::nullopt},
        {QString(), std::nullopt},
        {QString(100, u'a'), QString(80, u'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(client::safePathComponent(c.text), c.expected);
    }
}

class SafePathTest : public testing_support::TempDirTest {};

TEST_F(SafePathTest, AParentOutsideTheBaseOrBehindALinkIsRefused) {
    ASSERT_TRUE(client::makeUserOnlyFolder(path(QStringLiteral("base/a/b"))));
    EXPECT_EQ((QFile::permissions(path(QStringLiteral("base/a"))) & 0x0077).toInt(), 0)
        << "group and others have no access";
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("outside"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("base/link"))));

    const QString base = path(QStringLiteral("base"));
    EXPECT_TRUE(client::parentLiesUnder(path(QStringLiteral("base/a/b/file")), base));
    EXPECT_TRUE(client::parentLiesUnder(path(QStringLiteral("base/file")), base));
    EXPECT_FALSE(client::parentLiesUnder(path(QStringLiteral("base/link/file")), base));
    EXPECT_FALSE(client::parentLiesUnder(path(QStringLiteral("base/../outside/file")), base));
    EXPECT_FALSE(client::parentLiesUnder(path(QStringLiteral("base/missing/file")), base));
    EXPECT_FALSE(client::parentLiesUnder(path(QStringLiteral("basement/file")), base));
}

}  // namespace
