#include "client/data/bluetooth/biosignal_service.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QVariantMap>

#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "hardware/bluetooth/biosignal_plugin.h"
#include "hardware/bluetooth/biosignal_plugin_platform.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/simulated_plugins.h"
#include "support/temp_dir_fixture.h"

namespace {

using client::BiosignalDeviceInfo;
using client::BiosignalService;
using framework::Json;
using hardware::BiosignalConnState;
using testing_support::runTask;
using testing_support::SimulatedBiosignalPlugin;
using testing_support::waitUntil;

const QString kPlux = QLatin1String(SimulatedBiosignalPlugin::kPlux);
const QString kRespiBan = QLatin1String(SimulatedBiosignalPlugin::kRespiBan);

// 2026-12-19 12:00:00.123456 local time.
qint64 fixedMicros() {
    return QDateTime(QDate(2026, 12, 19), QTime(12, 0, 0, 123)).toMSecsSinceEpoch() * 1000 + 456;
}

models::UserSubject subject(std::optional<QString> number = std::nullopt) {
    models::UserSubject s;
    s.id = 12;
    s.userId = 345;
    s.subjectNum = std::move(number);
    return s;
}

class BiosignalServiceTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        runTask(provider->open());
        for (const QString& topic :
             {framework::EventType::bleDeviceConnStateChange,
              framework::EventType::bleDeviceInfoUpdate, framework::EventType::bleDeviceNotifyData,
              framework::EventType::bleDeviceDataSavePath}) {
            bus.on(
                topic,
                [this, topic](const QVariant& v) {
                    events.append({topic, v.toMap()});
                },
                true);
        }
        service = std::make_unique<BiosignalService>(BiosignalService::Dependencies{
            .plugin = std::make_shared<hardware::BiosignalPlugin>(),
            .provider = provider,
            .bus = &bus,
            .downloadsDir = path(QStringLiteral("Downloads")),
            .nowMicros = fixedMicros,
            .busyWaitMs = 300,
        });
    }

    std::shared_ptr<BiosignalDeviceInfo> device(const QString& mac, const char* state = nullptr) {
        return std::make_shared<BiosignalDeviceInfo>(
            QStringLiteral("dev"), mac, 0, 1,
            state ? std::optional<QString>(QLatin1String(state)) : std::nullopt);
    }

    QList<QVariantMap> eventsNamed(const QString& topic) const {
        QList<QVariantMap> out;
        for (const auto& [name, map] : events) {
            if (name == topic) out.append(map);
        }
        return out;
    }

    QStringList methodsSent() const {
        QStringList out;
        for (const auto& [method, arguments] : plugin.calls) out << method;
        return out;
    }

    // Connects the devices and waits for their reports.
    void connect(const QList<std::shared_ptr<BiosignalDeviceInfo>>& devices) {
        ASSERT_TRUE(runTask(service->connectDevices(devices)));
        ASSERT_TRUE(waitUntil([&] {
            return std::all_of(devices.begin(), devices.end(), [&](const auto& d) {
                return service->deviceState(d->macAddress) == BiosignalConnState::CONNECTED;
            });
        }));
    }

    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    SimulatedBiosignalPlugin plugin;
    framework::EventBus bus;
    QList<std::pair<QString, QVariantMap>> events;
    std::shared_ptr<framework::LocalBiosignalProvider> provider =
        std::make_shared<framework::LocalBiosignalProvider>(path());
    std::unique_ptr<BiosignalService> service;
};

TEST_F(BiosignalServiceTest, QueriesOfUnknownDevicesStateGroupsAndColourNames) {
    EXPECT_EQ(service->deviceState(QStringLiteral("nobody")), BiosignalConnState::DISCONNECTED);
    EXPECT_EQ(service->getDevice(QStringLiteral("nobody")), nullptr);
    EXPECT_FALSE(service->isAcquisitionOn());
    EXPECT_FALSE(service->isConnectedAnyDevice());

    const struct {
        BiosignalConnState state;
        bool on;
    } states[] = {
        {BiosignalConnState::NO_CONNECTION, false},
        {BiosignalConnState::LISTEN, false},
        {BiosignalConnState::CONNECTING, false},
        {BiosignalConnState::CONNECTED, true},
        {BiosignalConnState::ACQUISITION_TRYING, true},
        {BiosignalConnState::ACQUISITION_OK, true},
        {BiosignalConnState::ACQUISITION_STOPPING, true},
        {BiosignalConnState::SESSION_ONGOING, true},
        {BiosignalConnState::DISCONNECTED, false},
        {BiosignalConnState::ENDED, false},
    };
    for (const auto& s : states) {
        EXPECT_EQ(BiosignalService::isStateOn(s.state), s.on)
            << hardware::biosignal_conn_state::name(s.state).toStdString();
    }

    const std::pair<const char*, const char*> colours[] = {
        {"dark_blue", "深蓝色"}, {"RED", "红色"},   {"gray", "灰色"}, {"Green", "绿色"},
        {"BLACK", "黑色"},       {"white", "白色"}, {"BLUE", "蓝色"}, {"Purple", "Purple"},
    };
    for (const auto& [name, chinese] : colours) {
        EXPECT_EQ(BiosignalService::colorToChinese(QString::fromUtf8(name)),
                  QString::fromUtf8(chinese));
    }
}

TEST_F(BiosignalServiceTest, ConnectingAndDisconnectingAskThePluginOnlyWhenTheStateNeedsIt) {
    // A device known as connected: nothing is sent, the state is published.
    ASSERT_TRUE(runTask(service->connectDevices({device(kPlux, "CONNECTED")})));
    EXPECT_TRUE(plugin.calls.isEmpty());
    ASSERT_EQ(eventsNamed(framework::EventType::bleDeviceConnStateChange).size(), 1);
    EXPECT_EQ(eventsNamed(framework::EventType::bleDeviceConnStateChange)[0],
              (QVariantMap{{"macAddress", kPlux}, {"connState", "CONNECTED"}}));
    EXPECT_EQ(service->devices().size(), 1);

    // An unknown device in NO_CONNECTION: disconnecting publishes and makes it known.
    ASSERT_TRUE(runTask(service->disconnectDevices({device(kRespiBan, "NO_CONNECTION")})));
    EXPECT_TRUE(plugin.calls.isEmpty());
    EXPECT_EQ(service->devices().size(), 2);

    // Connecting it sends "connectDevice"; the plug-in's report moves the state once.
    events.clear();
    connect({device(kRespiBan)});
    ASSERT_EQ(methodsSent(), QStringList{"connectDevice"});
    EXPECT_EQ(
        plugin.calls[0].second,
        (Json{{"macAddress", kRespiBan.toStdString()}, {"deviceName", "dev"}, {"deviceType", 1}}));
    EXPECT_EQ(eventsNamed(framework::EventType::bleDeviceConnStateChange).size(), 1);

    ASSERT_TRUE(runTask(service->disconnectDevices({device(kRespiBan)})));
    EXPECT_EQ(plugin.calls.last().first, QStringLiteral("disconnectDevice"));
    EXPECT_EQ(plugin.calls.last().second, (Json{{"identifier", kRespiBan.toStdString()}}));
}

TEST_F(BiosignalServiceTest, APluginFailureEndsTheLoopWithFalse) {
    plugin.replies.insert(QStringLiteral("connectDevice"), Json("not a flag"));
    const QString third = QLatin1String(SimulatedBiosignalPlugin::kCardioBan);
    EXPECT_FALSE(runTask(service->connectDevices({device(kPlux), device(third)})));
    EXPECT_EQ(methodsSent(), QStringList{"connectDevice"}) << "the second device is not handled";
}

TEST_F(BiosignalServiceTest, ReportsFollowTheDeviceAndUnknownStateNamesAreIgnored) {
    connect({device(kPlux)});
    const auto plux = service->getDevice(kPlux);
    const QString channel = QLatin1String(hardware::BiosignalPluginPlatform::kEventChannel);
    events.clear();
    framework::EventChannel::post(
        channel,
        Json{{"identifier", kPlux.toStdString()}, {"event", "state"}, {"state", "CONNECTED"}});
    framework::EventChannel::post(
        channel,
        Json{{"identifier", kPlux.toStdString()}, {"event", "state"}, {"state", "connected-ish"}});
    framework::EventChannel::post(
        channel, Json{{"identifier", "unknown"}, {"event", "state"}, {"state", "ACQUISITION_OK"}});
    framework::EventChannel::post(channel, Json("not a map"));
    EXPECT_TRUE(eventsNamed(framework::EventType::bleDeviceConnStateChange).isEmpty());
    EXPECT_EQ(plux->connState, BiosignalConnState::CONNECTED);

    // Late reports: each wait ends when its report arrives.
    plugin.lateReports = true;
    plux->properties = Json{{"description", "biosignalsplux"}};
    bool done = false;
    [](BiosignalService* s, bool* d) -> QCoro::Task<> {
        co_await s->getDeviceInfo(kPlux);
        *d = true;
    }(service.get(), &done);
    ASSERT_TRUE(waitUntil([&] { return methodsSent().contains("getBattery"); }));
    plugin.releaseReports();
    plugin.lateReports = true;
    ASSERT_TRUE(waitUntil([&] { return methodsSent().contains("getProperties"); }));
    plugin.releaseReports();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(plux->battery, 87);
    EXPECT_EQ(plux->familyName(), QStringLiteral("biosignalsplux"));
    EXPECT_EQ(plux->sensors.size(), 2);
    EXPECT_FALSE(plux->busy());
    EXPECT_EQ(methodsSent().mid(1), (QStringList{"getBattery", "getProperties", "readSensors"}));
    EXPECT_EQ(eventsNamed(framework::EventType::bleDeviceInfoUpdate).size(), 3);
}

TEST_F(BiosignalServiceTest, AMissingReportEndsTheWaitAfterItsLimit) {
    connect({device(kRespiBan)});
    plugin.withoutReport = {QStringLiteral("getBattery"), QStringLiteral("getProperties")};
    runTask(service->getDeviceInfo(kRespiBan));
    EXPECT_EQ(methodsSent().mid(1), (QStringList{"getBattery", "getProperties"}))
        << "no properties: not a biosignalsplux, so no sensors are read";
    EXPECT_FALSE(service->getDevice(kRespiBan)->busy());

    plugin.calls.clear();
    runTask(service->getDeviceInfo(QStringLiteral("unknown")));
    EXPECT_TRUE(plugin.calls.isEmpty());
}

TEST_F(BiosignalServiceTest, InitUserInfoNamesTheSessionAndTheFirstStartRecordsIt) {
    EXPECT_FALSE(runTask(service->startAcquisition())) << "no subject";
    service->initUserInfo(subject(), QStringLiteral("demo"));
    EXPECT_EQ(service->sessionName(), QStringLiteral("12_345_无编号_1\\20261219120000123456"));
    const QString dir = QDir(path(QStringLiteral("Downloads")))
                            .filePath(QStringLiteral("12_345_无编号_1/20261219120000123456"));
    EXPECT_EQ(service->sessionDir(), dir);
    EXPECT_EQ(service->savePath(), dir);
    EXPECT_EQ(service->sessionJsonPath(), dir + QStringLiteral("/session.json"));
    EXPECT_FALSE(QFileInfo::exists(dir)) << "no folder before the first start";
    EXPECT_TRUE(provider->listAll().isEmpty()) << "opening a view records nothing";

    // Nothing connected: true, nothing sent, nothing recorded.
    EXPECT_TRUE(runTask(service->startAcquisition()));
    EXPECT_TRUE(plugin.calls.isEmpty());
    EXPECT_TRUE(provider->listAll().isEmpty());

    connect({device(kPlux), device(kRespiBan)});
    service->getDevice(kRespiBan)->sensors = {{QStringLiteral("RESP"), QStringLiteral("BLUE"), 1}};
    service->getDevice(kPlux)->properties = Json{{"description", "biosignalsplux"}};
    plugin.calls.clear();
    const QDateTime at(QDate(2026, 12, 19), QTime(12, 30, 5));
    ASSERT_TRUE(runTask(service->startAcquisition(at)));
    EXPECT_EQ(methodsSent(), (QStringList{"readSensors", "startAcquisition", "startAcquisition"}))
        << "a device with sensors starts without reading them";
    const auto plux = service->getDevice(kPlux);
    EXPECT_EQ(plux->startTime, at.toMSecsSinceEpoch() * 1000);
    EXPECT_EQ(plux->startTimeText, QStringLiteral("20261219123005"));
    EXPECT_EQ(service->getDevice(kRespiBan)->startTime, plux->startTime);

    const auto rows = provider->listAll();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].path, dir);
    EXPECT_EQ(rows[0].twinId, 345);
    EXPECT_EQ(rows[0].dataId, 12);
    EXPECT_EQ(rows[0].code, QStringLiteral("无编号"));
    EXPECT_EQ(rows[0].title, QStringLiteral("2026-12-19 12:00"));
    EXPECT_EQ(rows[0].uuid->size(), 36);

    ASSERT_TRUE(waitUntil([&] { return plux->rowDataCount() == 2; }));
    ASSERT_TRUE(runTask(service->stopAcquisition()));
    EXPECT_EQ(eventsNamed(framework::EventType::bleDeviceDataSavePath).last().value("path"), dir);

    const Json session = Json::parse(read(dir + QStringLiteral("/session.json")).toStdString());
    ASSERT_EQ(session.size(), 2u);
    EXPECT_EQ(session[0], (Json{{"deviceName", "biosignalsplux"},
                                {"startAcquisitionTime", "20261219123005"},
                                {"samplingRate", 1000},
                                {"sensors", {"ECG", "EDA"}}}));
    EXPECT_EQ(session[1]["deviceName"], "dev") << "without properties the record's name";
    EXPECT_EQ(read(dir + QStringLiteral("/biosignalsplux_20261219123005.txt")),
              "#" + QByteArray::fromStdString(session[0].dump()) + "\n512\t498\n520\t501\n");
    EXPECT_EQ(QFile::permissions(dir + QStringLiteral("/biosignalsplux_20261219123005.txt")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ((QFile::permissions(dir) & 0x0077).toInt(), 0);

    // A second start of the same session adds to it without a second row.
    ASSERT_TRUE(waitUntil([&] { return plux->connState == BiosignalConnState::CONNECTED; }));
    ASSERT_TRUE(runTask(service->startAcquisition(at.addSecs(60), {kPlux})));
    EXPECT_EQ(provider->listAll().size(), 1);
    ASSERT_TRUE(runTask(service->stopAcquisition()));
    EXPECT_EQ(Json::parse(read(dir + QStringLiteral("/session.json")).toStdString()).size(), 3u);
}

TEST_F(BiosignalServiceTest, StopLeavesTryingDevicesAloneAndPublishesNoPathWithoutASession) {
    service->initUserInfo(subject(QStringLiteral("S-7")), QStringLiteral("demo"));
    ASSERT_TRUE(runTask(service->connectDevices({device(kPlux, "ACQUISITION_TRYING")})));
    plugin.calls.clear();
    service->cleanSavePath();
    ASSERT_TRUE(runTask(service->stopAcquisition()));
    EXPECT_TRUE(plugin.calls.isEmpty());
    EXPECT_EQ(service->getDevice(kPlux)->connState, BiosignalConnState::ACQUISITION_TRYING);
    const auto published = eventsNamed(framework::EventType::bleDeviceDataSavePath);
    ASSERT_EQ(published.size(), 1);
    EXPECT_FALSE(published[0].value("path").isValid());
    EXPECT_TRUE(published[0].value("needSaveMarks").toBool());
}

TEST_F(BiosignalServiceTest, HostileSubjectNumbersStayOneFolderInsideDownloads) {
    service->initUserInfo(subject(QStringLiteral("../../../tmp/x")), QStringLiteral("demo"));
    EXPECT_EQ(service->sessionName(),
              QStringLiteral("12_345_.._.._.._tmp_x_1\\20261219120000123456"));
    EXPECT_TRUE(service->sessionDir().startsWith(path(QStringLiteral("Downloads/12_345_"))));
    EXPECT_EQ(BiosignalService::subjectFolderName(std::nullopt), QStringLiteral("0_0_0_1"));
}

}  // namespace
