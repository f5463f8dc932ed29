#include "hardware/bluetooth/biosignal_plugin.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "hardware/bluetooth/biosignal_plugin_platform.h"
#include "hardware/bluetooth/biosignal_types.h"
#include "support/run_task.h"
#include "support/simulated_plugins.h"

namespace {

using framework::Json;
using hardware::BiosignalConnState;
using hardware::BiosignalSensorClass;
using testing_support::runTask;
using testing_support::SimulatedBiosignalPlugin;
using testing_support::waitUntil;

// The acquisition's side: reports by device, as the event channel delivers them.
class BiosignalPluginTest : public ::testing::Test {
protected:
    BiosignalPluginTest() {
        _subscription = _events.listen([this](const Json& e) { reports.append(e); });
    }
    ~BiosignalPluginTest() override { _events.cancel(_subscription); }

    // Waits for a report of `event` for the device, as the acquisition does (at most 5 s).
    bool reported(const QString& mac, const char* event) {
        return waitUntil(
            [&] {
                return std::any_of(reports.begin(), reports.end(), [&](const Json& r) {
                    return r["identifier"] == mac.toStdString() && r["event"] == event;
                });
            },
            std::chrono::seconds(5));
    }

    // Whether a report came once everything posted so far has run.
    bool reportedNow(const QString& mac, const char* event) {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
        return std::any_of(reports.begin(), reports.end(), [&](const Json& r) {
            return r["identifier"] == mac.toStdString() && r["event"] == event;
        });
    }

    SimulatedBiosignalPlugin plugin;
    hardware::BiosignalPlugin facade;
    QList<Json> reports;

private:
    framework::EventChannel _events{
        QLatin1String(hardware::BiosignalPluginPlatform::kEventChannel)};
    framework::EventChannel::Subscription _subscription = 0;
};

TEST_F(BiosignalPluginTest, AcquisitionCallOrderWithReportsPerDevice) {
    const QString plux = QLatin1String(SimulatedBiosignalPlugin::kPlux);
    EXPECT_EQ(runTask(facade.connectDevice(plux, QStringLiteral("biosignalsplux"), 1)), true);
    ASSERT_TRUE(reported(plux, "state"));
    EXPECT_EQ(hardware::biosignal_conn_state::getEnum(
                  QString::fromStdString(reports.last()["state"].get<std::string>())),
              BiosignalConnState::CONNECTED);

    // Device information: battery, properties, then the sensors of a biosignalsplux.
    runTask(facade.getBattery(plux));
    ASSERT_TRUE(reported(plux, "battery"));
    runTask(facade.getProperties(plux));
    ASSERT_TRUE(reported(plux, "properties"));
    runTask(facade.readSensors(plux));
    ASSERT_TRUE(reported(plux, "sensors"));
    const auto sensor = hardware::BiosignalSensorProperties::fromJson(reports.last()["sensors"][0]);
    EXPECT_EQ(hardware::biosignal_sensor_class::getEnum(sensor.sensorClass),
              BiosignalSensorClass::ECG);
    EXPECT_EQ(sensor.color, "RED");

    const Json sources = Json::array({{{"port", 1}, {"type", "ECG"}}});
    runTask(facade.startAcquisition(plux, 1000, sources));
    ASSERT_TRUE(reported(plux, "data"));
    runTask(facade.stopAcquisition(plux));
    runTask(facade.disconnectDevice(plux));
    ASSERT_TRUE(waitUntil([&] { return plugin.stateOf(plux) == "DISCONNECTED"; }));

    QStringList methods;
    for (const auto& [method, arguments] : plugin.calls) methods.append(method);
    EXPECT_EQ(methods, (QStringList{"connectDevice", "getBattery", "getProperties", "readSensors",
                                    "startAcquisition", "stopAcquisition", "disconnectDevice"}));
    EXPECT_EQ(plugin.calls[0].second.dump(),
              R"({"macAddress":"00:07:80:00:00:01","deviceName":"biosignalsplux","deviceType":1})");
    EXPECT_EQ(plugin.calls[4].second.dump(),
              R"({"identifier":"00:07:80:00:00:01","samplingRate":1000,)"
              R"("sources":[{"port":1,"type":"ECG"}]})");
    EXPECT_EQ(plugin.calls[6].second.dump(), R"({"identifier":"00:07:80:00:00:01"})");
}

TEST_F(BiosignalPluginTest, NoReplyIsNoneNotFalse) {
    const QString ban = QLatin1String(SimulatedBiosignalPlugin::kRespiBan);
    plugin.replies.insert(QStringLiteral("getBattery"), Json());
    plugin.replies.insert(QStringLiteral("getProperties"), false);
    EXPECT_EQ(runTask(facade.getBattery(ban)), std::nullopt);
    EXPECT_EQ(runTask(facade.getProperties(ban)), std::optional<bool>(false));
    plugin.replies.insert(QStringLiteral("readSensors"), "yes");
    EXPECT_THROW(runTask(facade.readSensors(ban)), framework::MethodChannelError);
}

TEST_F(BiosignalPluginTest, LateAndMissingReports) {
    const QString cardio = QLatin1String(SimulatedBiosignalPlugin::kCardioBan);
    plugin.lateReports = true;
    runTask(facade.getBattery(cardio));
    EXPECT_FALSE(reportedNow(cardio, "battery")) << "held back by the plug-in";
    plugin.releaseReports();
    EXPECT_TRUE(reported(cardio, "battery")) << "a late report still arrives";

    plugin.withoutReport.insert(QStringLiteral("getProperties"));
    EXPECT_EQ(runTask(facade.getProperties(cardio)), true);
    EXPECT_FALSE(reportedNow(cardio, "properties"));
}

TEST(BiosignalPluginChannelTest, WithoutAPluginEveryCallFails) {
    const hardware::BiosignalPlugin facade;
    try {
        runTask(facade.connectDevice(QStringLiteral("00:07:80:00:00:01"), QStringLiteral("x"), 1));
        FAIL() << "no plug-in answers";
    } catch (const framework::MethodChannelError& e) {
        EXPECT_EQ(e.code(), "MissingPluginException");
    }
}

TEST(BiosignalLookupTest, NamesMatchExactly) {
    using hardware::biosignal_conn_state::getEnum;
    EXPECT_EQ(getEnum("CONNECTED"), BiosignalConnState::CONNECTED);
    EXPECT_EQ(getEnum(""), BiosignalConnState::NO_CONNECTION);
    EXPECT_EQ(getEnum("connected"), BiosignalConnState::NO_CONNECTION);
    EXPECT_EQ(getEnum("ENDED"), BiosignalConnState::ENDED);
    EXPECT_EQ(hardware::biosignal_sensor_class::getEnum("SpO2"), BiosignalSensorClass::SpO2);
    EXPECT_EQ(hardware::biosignal_sensor_class::getEnum("SPO2"), BiosignalSensorClass::UNKNOWN);
    EXPECT_EQ(hardware::biosignal_sensor_class::getEnum("GYRO_Z"), BiosignalSensorClass::GYRO_Z);
    EXPECT_EQ(hardware::biosignal_conn_state::toString(BiosignalConnState::LISTEN),
              "BiosignalConnState.LISTEN");
    EXPECT_EQ(hardware::biosignal_sensor_class::toString(BiosignalSensorClass::UNKNOWN),
              "BiosignalSensorClass.UNKNOWN");
}

}  // namespace
