#include "client/features/subject/biosignal_respiration_charts.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>

#include "client/data/bluetooth/simulated/simulated_biosignal_devices.h"
#include "framework/core/clock.h"
#include "support/print_to.h"
#include "widgets/charts/core/chart_view.h"

namespace {

using client::BiosignalDeviceInfo;
using hardware::BiosignalSensorClass;

class RespirationChartsTest : public ::testing::Test {
protected:
    ~RespirationChartsTest() override { framework::Clock::setFixed(std::nullopt); }

    // Notifications arrive in this millisecond of the clock.
    static void atMillisecond(int ms) {
        framework::Clock::setFixed(QDateTime(QDate(2026, 12, 19), QTime(12, 0, 0, ms)));
    }
    void append(int count, qint64 value) {
        QList<QList<qint64>> rows;
        for (int i = 0; i < count; ++i) rows.append({value, 7});
        device->rawData.append(rows);
    }

    std::shared_ptr<BiosignalDeviceInfo> device = std::make_shared<BiosignalDeviceInfo>(
        QStringLiteral("RespiBAN"), QStringLiteral("AA"), 0, 1);
};

TEST_F(RespirationChartsTest, AnotherSensorClassShowsAnEmptyBoxAndListensToNothing) {
    client::BiosignalRespiDataChartWidget respi(device, BiosignalSensorClass::ECG);
    client::BiosignalRespDataChartWidget resp(device, BiosignalSensorClass::RESPI);
    EXPECT_FALSE(respi.isListening());
    EXPECT_FALSE(resp.isListening());
    EXPECT_EQ(respi.chart(), nullptr);
}

TEST_F(RespirationChartsTest, TheRespiChartDrawsRelativeToItsBaselineFromTheNewestWindow) {
    client::BiosignalRespiDataChartWidget chart(device, BiosignalSensorClass::RESPI);
    atMillisecond(2);
    append(199, 2'000'000'000'000'000);
    EXPECT_TRUE(chart.points().isEmpty()) << "fewer than 200 rows";
    atMillisecond(3);
    append(2, 2'000'000'000'000'000);
    EXPECT_TRUE(chart.points().isEmpty()) << "an odd millisecond is ignored";
    atMillisecond(4);
    append(1, 2'010'000'000'000'000);
    ASSERT_EQ(chart.points().size(), 200);
    EXPECT_DOUBLE_EQ(chart.baseline(), 2.0);
    EXPECT_NEAR(chart.points().last().y(), 0.5, 1e-9);
    // x is the sample's time in microseconds, at the device's 1000 Hz.
    EXPECT_DOUBLE_EQ(chart.points().last().x(), 201'000);
    EXPECT_DOUBLE_EQ(chart.chart()->data().maxX, 201'000 + 400000);

    // An emptied store forgets the baseline.
    device->rawData.clearRawData();
    EXPECT_TRUE(chart.points().isEmpty());
    EXPECT_DOUBLE_EQ(chart.baseline(), 0.0);
    // A zero value while unset leaves the baseline unset: no defined y.
    append(200, 0);
    EXPECT_TRUE(std::isnan(chart.points().first().y()));
    EXPECT_DOUBLE_EQ(chart.baseline(), 0.0);
}

TEST_F(RespirationChartsTest, TheRespChartIsAShareOfFullScaleAndTheConsumerKeepsItsCopy) {
    client::BiosignalRespDataChartWidget resp(device, BiosignalSensorClass::RESP);
    client::BiosignalRespiDataChartConsumerWidget consumer(device, BiosignalSensorClass::RESPI);
    atMillisecond(10);
    append(499, 65535);
    EXPECT_TRUE(resp.points().isEmpty()) << "fewer than 500 rows";
    ASSERT_EQ(consumer.shownPoints().size(), 200);
    append(1, 0);
    ASSERT_EQ(resp.points().size(), 500);
    EXPECT_DOUBLE_EQ(resp.points().first().y(), 50);
    EXPECT_DOUBLE_EQ(resp.points().last().y(), -50);
    EXPECT_DOUBLE_EQ(resp.chart()->data().minY, -50);

    device->rawData.clearRawData();
    EXPECT_TRUE(consumer.points().isEmpty());
    EXPECT_EQ(consumer.shownPoints().size(), 200) << "the published copy stays";
}

// The samples fill a fair share of the width, at any sampling rate: the room kept after the
// newest one (400000 or 500000 of x) is time in microseconds, not a count of samples.
TEST_F(RespirationChartsTest, TheSamplesFillAShareOfTheWidthAtAnySamplingRate) {
    struct Case {
        int rate;
        double respiShare;  // 200 samples, then 0.4 s
        double respShare;   // 500 samples, then 0.5 s
    };
    for (const Case c : {Case{1000, 0.2 / 0.6, 0.5 / 1.0}, Case{100, 2.0 / 2.4, 5.0 / 5.5}}) {
        SCOPED_TRACE(c.rate);
        device->samplingRate = c.rate;
        device->rawData.clearRawData();
        client::BiosignalRespiDataChartWidget respi(device, BiosignalSensorClass::RESPI);
        client::BiosignalRespDataChartWidget resp(device, BiosignalSensorClass::RESP);
        atMillisecond(10);
        append(500, 2'000'000'000'000'000);
        for (const auto* chart : {static_cast<const client::BiosignalRespirationChart*>(&respi),
                                  static_cast<const client::BiosignalRespirationChart*>(&resp)}) {
            const auto& data = chart->chart()->data();
            const double drawn = chart->points().last().x() - chart->points().first().x();
            const double share = drawn / (data.maxX - data.minX);
            EXPECT_NEAR(share, chart == &respi ? c.respiShare : c.respShare, 0.01);
        }
    }
}

// The simulated RespiBAN breathes within the respiration chart's range (-1.5 to 1.5 around the
// baseline) through whole breaths, so the preview shows its curve rather than nothing.
TEST_F(RespirationChartsTest, TheSimulatedRespiBanBreathesInsideTheChart) {
    client::BiosignalRespiDataChartWidget chart(device, BiosignalSensorClass::RESPI);
    atMillisecond(2);
    double lowest = 0;
    double highest = 0;
    for (qint64 at = 0; at < 12'000; at += 100) {
        QList<QList<qint64>> rows;
        for (qint64 i = at; i < at + 100; ++i)
            rows.append(QList<qint64>{client::SimulatedBiosignalDevices::sample("RESPI", i, 1000)});
        device->rawData.append(rows);
        for (const QPointF& p : chart.points()) {
            lowest = std::min(lowest, p.y());
            highest = std::max(highest, p.y());
        }
    }
    EXPECT_GE(lowest, -1.5);
    EXPECT_LE(highest, 1.5);
    EXPECT_GT(highest - lowest, 0.5) << "a breath shows as a curve";
}

}  // namespace
