#include "hardware/bluetooth/ble_rc_ring_service.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

#include "framework/config/config.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/keyed_throttle.h"
#include "hardware/bluetooth/ble_rc_band_service.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/simulated/simulated_ble_transport.h"
#include "hardware/device_config.h"
#include "hardware/sqlite/dao/health_record_writer.h"
#include "hardware/sqlite/dao/health_upload_daos.h"
#include "models/api/device_api.h"
#include "models/api/device_repository.h"
#include "models/devices/ring_seed_month.h"
#include "support/manual_schedule_clock.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

constexpr qint64 kSyncedRing = 1;  // the stand-in's demo ring
constexpr qint64 kSyncedUser = 7;

class BleRcRingServiceTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        framework::KeyedThrottle::reset();
        hardware::DeviceConfig::daoMode = hardware::DaoMode::writeOnly;
        hardware::DeviceConfig::currentDevice.reset();
        framework::Config::connectivityResult = framework::ConnectivityKind::ethernet;
        clock = std::make_shared<testing_support::ManualScheduleClock>(
            QDateTime::currentDateTime().addSecs(-3600));
        transport = std::make_shared<hardware::SimulatedBleTransport>(clock->now().date());
        database = std::make_shared<hardware::HealthDatabase>(dir.path());
        writer = std::make_shared<hardware::HealthRecordWriter>(database);
        repository = std::make_shared<models::DeviceRepository>(
            std::make_shared<models::DeviceApi>(dioClient));
        temperatures = opened<hardware::DwdTemperatureDataProvider>();
        staticHeart = opened<hardware::DwdStaticHRProvider>();
        daos = {std::make_shared<hardware::DwdBloodOxygenDao>(
                    opened<hardware::DwdBloodOxygenProvider>(), repository),
                std::make_shared<hardware::DwdStaticHRDao>(staticHeart, repository),
                std::make_shared<hardware::DwdHrvDao>(opened<hardware::DwdHrvDataProvider>(),
                                                      repository),
                std::make_shared<hardware::DwdTemperatureDao>(temperatures, repository),
                std::make_shared<hardware::DwdDetailStepDao>(
                    opened<hardware::DwdDetailStepProvider>(), repository),
                std::make_shared<hardware::DwdSleepDao>(opened<hardware::DwdSleepDataProvider>(),
                                                        repository),
                std::make_shared<hardware::DwdTotalStepDao>(
                    opened<hardware::DwdTotalStepProvider>(), repository),
                std::make_shared<hardware::DwdDynamicHrDao>(
                    opened<hardware::DwdDynamicHRProvider>(), repository)};
        service = std::make_unique<hardware::BleRcRingService>(sdk, daos, nullptr, transport, bus,
                                                               writer, clock);
        for (const QString& name :
             {framework::EventType::bleSyncProcessNotify, framework::EventType::bleSyncCompleteEnd,
              framework::EventType::bleDeviceConnStateChange}) {
            bus.on(
                name,
                [this, name](const QVariant& v) {
                    seen.append({name, v});
                },
                true);
        }
    }

    void TearDown() override {
        service.reset();
        hardware::DeviceConfig::daoMode = hardware::DaoMode::writeReport;
        hardware::DeviceConfig::currentDevice.reset();
        framework::Config::connectivityResult = framework::ConnectivityKind::none;
        framework::KeyedThrottle::reset();
        NetworkTest::TearDown();
    }

    template <class Provider>
    std::shared_ptr<Provider> opened() {
        auto provider = std::make_shared<Provider>(database);
        runTask(provider->open(hardware::HealthDatabase::kFileName));
        pendingChecks.append([provider] {
            return !runTask(provider->queryAll(kSyncedRing, kSyncedUser, 0)).isEmpty();
        });
        return provider;
    }

    // A run marks its last rows as its last step: with nothing pending, the eight runs a report
    // started have ended and send nothing into a later test's stand-in (the request URLs follow
    // the current base URL).
    bool nothingPending() const {
        return std::none_of(pendingChecks.begin(), pendingChecks.end(),
                            [](const auto& pending) { return pending(); });
    }

    models::DeviceInfo ringRecord() const {
        models::DeviceInfo ring =
            models::DeviceInfo::from(QLatin1String(hardware::SimulatedBleTransport::kKnownRing), 1);
        ring.id = kSyncedRing;
        ring.userId = kSyncedUser;
        return ring;
    }

    bool ended() const {
        return std::any_of(seen.begin(), seen.end(), [](const auto& e) {
            return e.first == framework::EventType::bleSyncCompleteEnd;
        });
    }

    // Moves the manual clock in ticks until the sync has stored its records.
    void syncToTheEnd() {
        for (int tick = 0; tick < 700 && !ended(); ++tick) {
            clock->advance(std::chrono::milliseconds(200));
            for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
        }
        ASSERT_TRUE(waitUntil([this] { return ended(); }));
    }

    QTemporaryDir dir;
    framework::EventBus bus;
    hardware::BleRcRingSdk sdk;
    std::shared_ptr<testing_support::ManualScheduleClock> clock;
    std::shared_ptr<hardware::SimulatedBleTransport> transport;
    std::shared_ptr<hardware::HealthDatabase> database;
    std::shared_ptr<hardware::HealthRecordWriter> writer;
    std::shared_ptr<models::DeviceRepository> repository;
    std::shared_ptr<hardware::DwdTemperatureDataProvider> temperatures;
    std::shared_ptr<hardware::DwdStaticHRProvider> staticHeart;
    hardware::BleRcRingService::Daos daos;
    std::unique_ptr<hardware::BleRcRingService> service;
    QList<std::pair<QString, QVariant>> seen;
    QList<std::function<bool()>> pendingChecks;
};

TEST_F(BleRcRingServiceTest, SyncStoresTheMonthAndAForcedReportUploadsAndMarksIt) {
    EXPECT_FALSE(service->reportTimerActive()) << "no timer while only writing";
    service->connDevice(ringRecord());
    syncToTheEnd();

    QList<int> progress;
    for (const auto& [name, value] : seen) {
        if (name == framework::EventType::bleSyncProcessNotify) progress.append(value.toInt());
    }
    EXPECT_EQ(progress, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(seen.first().first, framework::EventType::bleDeviceConnStateChange);
    EXPECT_EQ(service->syncedCount(), 10);
    ASSERT_TRUE(hardware::DeviceConfig::currentDevice.has_value());
    EXPECT_EQ(hardware::DeviceConfig::currentDevice->id, kSyncedRing);

    const auto& seed =
        transport->ring(QLatin1String(hardware::SimulatedBleTransport::kKnownRing))->history();
    EXPECT_EQ(runTask(temperatures->queryAll(kSyncedRing, kSyncedUser, 0)).size(),
              seed.temperature.size());
    EXPECT_EQ(runTask(staticHeart->queryAll(kSyncedRing, kSyncedUser, 0)).size(),
              seed.staticHeart.size());

    // Unforced while only writing: nothing, and the throttle key stays free.
    service->report();
    service->report(true);
    ASSERT_TRUE(waitUntil([this] { return nothingPending(); }));
    // 744 temperatures in pieces of 500, 1,488 static readings likewise.
    EXPECT_EQ(server->requestsTo("/user/reportDeviceTemperature/1").size(), 2);
    EXPECT_EQ(server->requestsTo("/user/reportDeviceStaticHeart/1").size(), 3);
    for (const char* path : {"/user/reportDeviceBloodOxygen/1", "/user/reportDeviceHrv/1"}) {
        EXPECT_TRUE(waitUntil([this, path] { return !server->requestsTo(path).isEmpty(); }))
            << path;
    }
}

TEST_F(BleRcRingServiceTest, ARingReportWithinTenSecondsOfABandPassIsDropped) {
    service->connDevice(ringRecord());
    syncToTheEnd();
    hardware::BleRcBandService band(sdk, nullptr, nullptr, transport, bus, clock);
    bool bandDone = false;
    band._report(false, [&bandDone] { bandDone = true; });  // no band: ends after its first line
    ASSERT_TRUE(waitUntil([&bandDone] { return bandDone; }));
    service->report(true);
    clock->advance(std::chrono::seconds(11));
    QTest::qWait(50);
    EXPECT_TRUE(server->requestsTo("/user/reportDeviceTemperature/1").isEmpty());
    service->report(true);
    EXPECT_TRUE(waitUntil(
        [this] { return !server->requestsTo("/user/reportDeviceTemperature/1").isEmpty(); }));
    EXPECT_TRUE(waitUntil([this] { return nothingPending(); }));
}

// The logout does not wait for a report's eight runs: released, the run still uploading its
// pieces sends none with the next account's token, and the account's next report sends the rest.
TEST_F(BleRcRingServiceTest, AReportStillUploadingAtLogoutSendsNothingMoreOnceReleased) {
    service->connDevice(ringRecord());
    syncToTheEnd();
    const QString temperaturePath = QStringLiteral("/user/reportDeviceTemperature/1");
    const QString heartPath = QStringLiteral("/user/reportDeviceStaticHeart/1");
    server->queueDelays(temperaturePath, {1000});
    server->queueDelays(heartPath, {1000});
    // The SetUp opens temperatures and static heart rates first; the six kinds after them go in
    // one request each.
    const auto othersSent = [this] {
        return std::none_of(pendingChecks.begin() + 2, pendingChecks.end(),
                            [](const auto& pending) { return pending(); });
    };
    service->report(true);
    ASSERT_TRUE(waitUntil([&] {
        return othersSent() && server->requestsTo(temperaturePath).size() == 1 &&
               server->requestsTo(heartPath).size() == 1;
    }));

    // What the logout's teardown does.
    daos.bloodOxygen->release();
    daos.staticHR->release();
    daos.hrv->release();
    daos.temperature->release();
    daos.detailStep->release();
    daos.sleep->release();
    daos.totalStep->release();
    daos.dynamicHr->release();
    const devserver::DevSettings& s = server->settings();
    const QString next = loginAs(s.reviewPhone, s.reviewPassword);
    // The first pieces are answered and marked; their runs end there.
    const auto& seed =
        transport->ring(QLatin1String(hardware::SimulatedBleTransport::kKnownRing))->history();
    ASSERT_TRUE(waitUntil([&] {
        return runTask(temperatures->queryAll(kSyncedRing, kSyncedUser, 0)).size() ==
                   seed.temperature.size() - 500 &&
               runTask(staticHeart->queryAll(kSyncedRing, kSyncedUser, 0)).size() ==
                   seed.staticHeart.size() - 500;
    }));

    login();
    framework::KeyedThrottle::reset();
    service->report(true);
    ASSERT_TRUE(waitUntil([this] { return nothingPending(); }));
    for (const QString& path : {temperaturePath, heartPath}) {
        const auto sent = server->requestsTo(path);
        EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [&](const auto& r) {
            return r.token == next;
        })) << path.toStdString();
    }
    // Each piece once: the released run's first, the next report's rest and its re-send.
    for (const auto& expected :
         {std::pair{temperaturePath, 1 + 1 + 1}, std::pair{heartPath, 1 + 2 + 1}}) {
        const auto sent = [&] { return server->requestsTo(expected.first).size(); };
        EXPECT_TRUE(waitUntil([&] { return sent() >= expected.second; }))
            << expected.first.toStdString();
        EXPECT_EQ(sent(), expected.second) << expected.first.toStdString();
    }
}

// Released at a logout, the ring starts no report until the next sign-in arms it: one started
// meanwhile would send the account's rows with whatever session is current by then. A released
// call takes no throttle slot either, so the armed report runs at once.
TEST_F(BleRcRingServiceTest, AReleasedRingStartsNoReportUntilTheNextSignInArmsIt) {
    service->connDevice(ringRecord());
    syncToTheEnd();
    // A run holds a share of its DAO until it has ended; the fixture and the service hold the
    // others.
    const auto running = [this] { return daos.temperature.use_count() > 2; };
    service->release();
    const devserver::DevSettings& s = server->settings();
    loginAs(s.reviewPhone, s.reviewPassword);
    service->report(true);
    EXPECT_FALSE(running()) << "the released ring started no report";

    const QString token = login();
    service->arm(kSyncedUser);
    service->report(true);
    EXPECT_TRUE(running());
    ASSERT_TRUE(waitUntil([&] { return nothingPending() && !running(); }));
    // 744 temperatures in pieces of 500, 1,488 static readings likewise, all once.
    for (const auto& [path, pieces] :
         {std::pair{QStringLiteral("/user/reportDeviceTemperature/1"), 2},
          std::pair{QStringLiteral("/user/reportDeviceStaticHeart/1"), 3}}) {
        const auto sent = server->requestsTo(path);
        EXPECT_EQ(sent.size(), pieces) << path.toStdString();
        EXPECT_TRUE(std::all_of(sent.begin(), sent.end(), [&](const auto& r) {
            return r.token == token;
        })) << path.toStdString();
    }
}

// Armed for another account after a logout, the ring forgets the device record and link of the
// account that connected it, so its report sends none of that account's rows under the new
// session. The rows stay pending, and go out with the owner's token once it signs in and connects
// its ring again.
TEST_F(BleRcRingServiceTest, ArmedForAnotherAccountTheRingSendsNoneOfTheLastAccountsRows) {
    service->connDevice(ringRecord());
    syncToTheEnd();
    const auto running = [this] { return daos.temperature.use_count() > 2; };
    const auto& seed =
        transport->ring(QLatin1String(hardware::SimulatedBleTransport::kKnownRing))->history();
    const auto stillPending = [&] {
        return runTask(temperatures->queryAll(kSyncedRing, kSyncedUser, 0)).size() ==
               seed.temperature.size();
    };
    service->release();
    const devserver::DevSettings& s = server->settings();
    const QString next = loginAs(s.reviewPhone, s.reviewPassword);
    service->arm(server->database().accountByPhone(s.reviewPhone)->id);
    EXPECT_FALSE(service->connectedDevice().has_value());
    EXPECT_FALSE(hardware::DeviceConfig::currentDevice.has_value());
    EXPECT_EQ(service->connectionState(), framework::BleLinkState::disconnected);
    service->report(true);
    EXPECT_FALSE(running()) << "no report for the last account's ring";
    ASSERT_TRUE(waitUntil([&] { return !running(); }));
    EXPECT_TRUE(stillPending());

    const QString token = login();
    service->arm(kSyncedUser);
    framework::KeyedThrottle::reset();
    seen.clear();
    service->connDevice(ringRecord());
    syncToTheEnd();
    service->report(true);
    ASSERT_TRUE(waitUntil([&] { return nothingPending() && !running(); }));
    for (const QString& path : {QStringLiteral("/user/reportDeviceTemperature/1"),
                                QStringLiteral("/user/reportDeviceStaticHeart/1")}) {
        const auto sent = server->requestsTo(path);
        EXPECT_FALSE(sent.isEmpty()) << path.toStdString();
        EXPECT_TRUE(std::all_of(sent.begin(), sent.end(), [&](const auto& r) {
            return r.token == token;
        })) << path.toStdString();
    }
}

}  // namespace

namespace {

// Any day inside the month is the same whichever day the month ends on, so this holds across
// midnight.
TEST_F(BleRcRingServiceTest, TheStandInKeepsTheSimulatedRingsMonth) {
    const QDate today = QDate::currentDate();
    const QDate day = today.addDays(-10);
    const qint64 start = QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
    const qint64 end = QDateTime(day, QTime(23, 59, 59)).toMSecsSinceEpoch();
    const auto detail = runTask(
        models::DeviceApi(dioClient).queryMergeDetailData(kSyncedUser, kSyncedRing, start, end));
    const models::RingSeedMonth month = models::ringSeedMonth(today, kSyncedRing);
    auto sameDay = [&](const auto& records) {
        auto out = records;
        out.removeIf([&](const auto& r) { return r.recordTime < start || r.recordTime > end; });
        return out;
    };
    ASSERT_TRUE(detail.hrvList && detail.heartRateList && detail.stepDetailList);
    EXPECT_EQ(*detail.hrvList, sameDay(month.hrv));
    EXPECT_EQ(*detail.heartRateList, sameDay(month.staticHeart));
    EXPECT_EQ(*detail.stepDetailList, sameDay(month.detailSteps));
    EXPECT_EQ(detail.hrvList->size(), 24);
}

}  // namespace
