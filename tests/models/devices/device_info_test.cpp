#include "models/devices/device_info.h"

#include <gtest/gtest.h>

#include "support/local_time_zone.h"

namespace {

using framework::Json;
using models::DeviceHistory;
using models::DeviceInfo;

Json minimalDevice() {
    return framework::json::parse(
        QStringLiteral(R"({"id":1,"userId":2,"name":"戒指","macName":"R1",)"
                       R"("macAddress":"02:00:00:00:00:01","type":1,"status":1,"createTime":5,)"
                       R"("updateTime":6,"merchant":"demo","reportTime":7,"batteryLevel":80.9,)"
                       R"("subType":null})"));
}

TEST(DeviceInfoTest, ReadsDefaultsAndWritesEveryFieldInOrder) {
    const DeviceInfo d = DeviceInfo::fromJson(minimalDevice());
    EXPECT_EQ(d.subType, 1) << "null keeps the default";
    EXPECT_EQ(d.batteryLevel, 80) << "numbers are truncated";
    EXPECT_EQ(d.productLine, 1);
    EXPECT_FALSE(d.transferTime);
    EXPECT_EQ(framework::json::dump(d.toJson()),
              R"({"id":1,"userId":2,"name":"戒指","macName":"R1","macAddress":"02:00:00:00:00:01",)"
              R"("version":null,"remark":null,"type":1,"subType":1,"status":1,"createTime":5,)"
              R"("updateTime":6,"merchant":"demo","logs":null,"reportTime":7,"batteryLevel":80,)"
              R"("unbindTime":0,"bindTime":0,"resetTime":0,"transferTime":null,"productLine":1,)"
              R"("cleanStrategy":0,"userName":""})");
    EXPECT_EQ(DeviceInfo::fromJson(d.toJson()), d);

    Json missing = minimalDevice();
    missing.erase("merchant");
    EXPECT_THROW(DeviceInfo::fromJson(missing), framework::JsonTypeError);
}

TEST(DeviceInfoTest, AResetCountsAsAfterTheBindingOnlyWhenLater) {
    using Order = DeviceInfo::ResetOrder;
    const struct {
        qint64 bind, reset;
        Order order;
    } cases[] = {
        {100, 0, Order::never},
        {100, -5, Order::never},
        {100, 200, Order::afterBinding},
        {0, 200, Order::afterBinding},
        {200, 100, Order::notAfterBinding},
        {100, 100, Order::notAfterBinding},
    };
    for (const auto& c : cases) {
        DeviceInfo d = DeviceInfo::from("02:00:00:00:00:01", 1);
        d.bindTime = c.bind;
        d.resetTime = c.reset;
        EXPECT_EQ(d.resetOrder(), c.order) << c.bind << " " << c.reset;
    }
}

TEST(DeviceInfoTest, LogsTimesAndReportColour) {
    testing_support::LocalTimeZone zone("UTC");
    DeviceInfo d = DeviceInfo::from("02:00:00:00:00:01", 3);
    EXPECT_TRUE(d.logList().isEmpty());
    d.logs = R"(["a",1])";
    EXPECT_EQ(d.logList(), (QStringList{"a", "1"}));
    d.logs = R"({"a":1})";
    EXPECT_THROW(d.logList(), framework::JsonDecodeError);

    EXPECT_EQ(d.bindTimeText(), "未知");
    d.resetTime = 1;
    EXPECT_EQ(d.resetTimeText(), "1970-01-01 00:00");

    d.reportTime = 100'000'000;
    const struct {
        qint64 age;
        QRgb rgb;
        int alpha;
    } ages[] = {{-5, 0xFF4CAF50, 255},
                {28'799'999, 0xFF4CAF50, 255},
                {28'800'000, 0xFFFF9800, 255},
                {86'399'999, 0xFFFF9800, 255},
                {86'400'000, 0xFFF44336, 180}};
    for (const auto& a : ages) {
        const QColor c = d.reportColor(d.reportTime + a.age);
        EXPECT_EQ(c.rgb(), a.rgb) << a.age;
        EXPECT_EQ(c.alpha(), a.alpha) << a.age;
    }
}

TEST(DeviceInfoTest, HistoryShowsOpenEndsAsInfinity) {
    testing_support::LocalTimeZone zone("UTC");
    const DeviceHistory h{.id = 1,
                          .userId = 2,
                          .deviceId = 3,
                          .startTime = 86'400'000 * 40LL,
                          .endTime = 0,
                          .deviceName = "戒指"};
    EXPECT_EQ(h.bindTimeStr(), QStringLiteral("02/10~\u267E\uFE0F"));
    EXPECT_EQ(DeviceHistory{}.bindTimeStr(), QStringLiteral("\u267E\uFE0F~\u267E\uFE0F"));
    EXPECT_EQ(DeviceHistory::fromJson(h.toJson()), h);
}

}  // namespace
