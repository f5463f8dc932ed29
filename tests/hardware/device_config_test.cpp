#include "hardware/device_config.h"

#include <gtest/gtest.h>

namespace {

using hardware::DaoMode;
using hardware::DeviceConfig;
using hardware::DwdDeviceDataType;

TEST(DeviceConfigTest, ModesSwitchUploadsAndStorageApart) {
    const struct {
        DaoMode mode;
        bool ignoreReport;
        bool ignoreDao;
    } cases[] = {{DaoMode::none, true, true},
                 {DaoMode::writeOnly, true, false},
                 {DaoMode::writeReport, false, false}};
    const DaoMode saved = DeviceConfig::daoMode;
    for (const auto& c : cases) {
        DeviceConfig::daoMode = c.mode;
        EXPECT_EQ(DeviceConfig::ignoreReport(), c.ignoreReport)
            << hardware::toString(c.mode).toStdString();
        EXPECT_EQ(DeviceConfig::ignoreDao(), c.ignoreDao)
            << hardware::toString(c.mode).toStdString();
    }
    DeviceConfig::daoMode = saved;
}

TEST(DeviceConfigTest, DeviceNameIsFixedAtItsFirstRead) {
    ASSERT_FALSE(DeviceConfig::currentDevice);
    EXPECT_EQ(DeviceConfig::deviceName(), "设备");
    DeviceConfig::currentDevice = models::DeviceInfo::from("02:00:00:00:00:01", 1);
    DeviceConfig::currentDevice->name = "演示戒指";
    EXPECT_EQ(DeviceConfig::deviceName(), "设备");
    DeviceConfig::currentDevice.reset();
}

TEST(DeviceConfigTest, DataKindsConvertByCodeAndFallBackToSleep) {
    EXPECT_EQ(hardware::device_data_type::convert(14), DwdDeviceDataType::acc);
    EXPECT_EQ(hardware::device_data_type::convert(0), DwdDeviceDataType::unknown);
    EXPECT_EQ(hardware::device_data_type::convert(16), DwdDeviceDataType::sleep);
    EXPECT_EQ(hardware::device_data_type::convert(-1), DwdDeviceDataType::sleep);
    EXPECT_EQ(hardware::device_data_type::label(DwdDeviceDataType::eda), "EDA");
    EXPECT_EQ(hardware::device_data_type::unit(DwdDeviceDataType::eda), "μΩ");
    EXPECT_EQ(hardware::device_data_type::unit(DwdDeviceDataType::temperature), "°C");
    EXPECT_EQ(hardware::toString(hardware::BleConnState::connected), "BleConnState.connected");
}

}  // namespace
