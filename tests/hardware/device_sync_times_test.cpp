#include "hardware/device_sync_times.h"

#include <gtest/gtest.h>

#include <QFile>

#include "framework/core/clock.h"
#include "hardware/device_config.h"
#include "support/temp_dir_fixture.h"

namespace {

using hardware::DeviceConfig;

class DeviceSyncTimesTest : public testing_support::TempDirTest {
protected:
    void TearDown() override {
        DeviceConfig::currentDevice.reset();
        framework::Clock::setFixed(std::nullopt);
    }
};

TEST_F(DeviceSyncTimesTest, StoresTheTimeOfTheCurrentDeviceBesideTheOthers) {
    const hardware::DeviceSyncTimes times(path());
    times.recordCurrentDevice();
    EXPECT_FALSE(QFile::exists(times.path())) << "no current device, nothing written";

    DeviceConfig::currentDevice = models::DeviceInfo::from("02:00:00:00:00:01", 1);
    DeviceConfig::currentDevice->id = 1;
    framework::Clock::setFixed(QDateTime::fromMSecsSinceEpoch(1000));
    times.recordCurrentDevice();
    DeviceConfig::currentDevice->id = 2;
    framework::Clock::setFixed(QDateTime::fromMSecsSinceEpoch(2000));
    times.recordCurrentDevice();

    EXPECT_EQ(times.lastSync(1), 1000);
    EXPECT_EQ(times.lastSync(2), 2000);
    EXPECT_FALSE(times.lastSync(3));
    EXPECT_EQ(QFile::permissions(times.path()) & (QFile::ReadGroup | QFile::ReadOther), 0);

    QFile broken(times.path());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not json");
    broken.close();
    times.recordCurrentDevice();
    EXPECT_EQ(times.lastSync(2), 2000) << "an unreadable file starts over";
}

}  // namespace
