#include "hardware/bluetooth/ble_rc_band_service.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "framework/config/config.h"
#include "framework/core/event/event_bus.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "framework/platform/keyed_throttle.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "hardware/bluetooth/simulated/simulated_ble_transport.h"
#include "hardware/device_config.h"
#include "hardware/sqlite/dao/dwd_2318_data_dao.h"
#include "models/api/device_api.h"
#include "support/freed_memory_scribble.h"
#include "support/manual_schedule_clock.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

constexpr qint64 kPassUser = 7;
constexpr qint64 kPassDevice = 1;  // known to the stand-in, of the demo tenant

// The band service over a linked device and the real exporter, against the stand-in's store.
class BleRcBandServiceTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        framework::KeyedThrottle::reset();
        framework::Config::connectivityResult = framework::ConnectivityKind::ethernet;
        hardware::DeviceConfig::daoMode = hardware::DaoMode::writeReport;
        clock =
            std::make_shared<testing_support::ManualScheduleClock>(QDateTime::currentDateTime());
        QDir().mkpath(dir.filePath("cache"));
        database = std::make_shared<hardware::HealthDatabase>(dir.filePath("cache"));
        acc = opened<hardware::Dwd2318ACCProvider>();
        exporter = std::make_shared<hardware::Dwd2318DataDao>(
            opened<hardware::Dwd2318PPGProvider>(), opened<hardware::Dwd2318EDAProvider>(), acc,
            opened<hardware::Dwd2318ActivityIntensityProvider>(),
            std::make_shared<models::DeviceApi>(dioClient), [] { return QStringLiteral("demo"); },
            dir.filePath("documents"),
            [this](framework::ObjectStorageClient::CredentialGetter g) {
                return framework::ObjectStorageClient(server->objectStoreUrl(), "band",
                                                      std::move(g));
            });
        band = std::make_unique<hardware::BleRcBandService>(
            sdk, exporter, [] { return qint64(0); },
            std::make_shared<hardware::SimulatedBleTransport>(), bus, clock);
    }
    void TearDown() override {
        band.reset();
        hardware::DeviceConfig::currentDevice.reset();
        framework::Config::connectivityResult = framework::ConnectivityKind::none;
        framework::KeyedThrottle::reset();
        NetworkTest::TearDown();
    }

    template <class Provider>
    std::shared_ptr<Provider> opened() {
        auto p = std::make_shared<Provider>(database);
        runTask(p->open(hardware::HealthDatabase::kFileName));
        return p;
    }

    void addAcc(qint64 recordTime) {
        auto db = framework::openSqliteDatabase(
            dir.filePath(QStringLiteral("cache/") + hardware::HealthDatabase::kFileName), false);
        SQLite::Statement s(*db,
                            "INSERT INTO dwd_2318_acc_v1 (userId, deviceId, dataId, x, y, z, "
                            "recordTime, createTime) VALUES (?, ?, 1, 1, 2, 3, ?, 5)");
        s.bind(1, static_cast<int64_t>(kPassUser));
        s.bind(2, static_cast<int64_t>(kPassDevice));
        s.bind(3, static_cast<int64_t>(recordTime));
        s.exec();
    }

    void addPpg(qint64 recordTime) {
        auto db = framework::openSqliteDatabase(
            dir.filePath(QStringLiteral("cache/") + hardware::HealthDatabase::kFileName), false);
        SQLite::Statement s(*db,
                            "INSERT INTO dwd_2318_ppg_v1 (userId, deviceId, dataId, ppgId, "
                            "allDataId, ppgData, recordTime, createTime) VALUES (?, ?, 1, 2, 3, "
                            "400, ?, 5)");
        s.bind(1, static_cast<int64_t>(kPassUser));
        s.bind(2, static_cast<int64_t>(kPassDevice));
        s.bind(3, static_cast<int64_t>(recordTime));
        s.exec();
    }

    qsizetype pending() { return runTask(acc->queryAll(kPassDevice, kPassUser, 0)).size(); }

    // A pass holds a share of the exporter until it has ended; the fixture and the band hold
    // the others.
    bool passEnded() const { return exporter.use_count() == (band ? 2 : 1); }

    static qint64 yesterdayAt8() {
        return QDateTime(QDate::currentDate().addDays(-1), QTime(8, 0)).toMSecsSinceEpoch();
    }
    static QString yesterdaysAccFile() {
        return QStringLiteral("14_%1.csv")
            .arg(QDate::currentDate().addDays(-1).toString("yyyyMMdd"));
    }

    void connectBand() {
        models::DeviceInfo record =
            models::DeviceInfo::from(QLatin1String(hardware::SimulatedBleTransport::kKnownRing), 3);
        record.id = kPassDevice;
        record.userId = kPassUser;
        record.merchant = QStringLiteral("demo");
        band->connDevice(record);
        ASSERT_TRUE(waitUntil([this] { return band->connectedDevice().has_value(); }));
    }

    QTemporaryDir dir;
    framework::EventBus bus;
    hardware::BleRcRingSdk sdk;
    std::shared_ptr<testing_support::ManualScheduleClock> clock;
    std::shared_ptr<hardware::HealthDatabase> database;
    std::shared_ptr<hardware::Dwd2318ACCProvider> acc;
    std::shared_ptr<hardware::Dwd2318DataDao> exporter;
    std::unique_ptr<hardware::BleRcBandService> band;
};

TEST_F(BleRcBandServiceTest, TheTimerExportsTheLinkedDevicesRowsUnderTheSharedThrottle) {
    EXPECT_TRUE(band->reportTimerActive());
    addAcc(yesterdayAt8());

    bool done = false;
    band->_report(false, [&done] { done = true; });
    ASSERT_TRUE(waitUntil([&done] { return done; }));
    EXPECT_EQ(pending(), 1) << "no linked device: the pass ends at once";

    connectBand();
    done = false;
    band->_report(false, [&done] { done = true; });
    ASSERT_TRUE(waitUntil([&done] { return done; }));
    EXPECT_EQ(pending(), 1) << "within ten seconds of the last pass the key is held";

    // The 300 s tick runs the pass: the day is exported and uploaded.
    clock->advance(std::chrono::seconds(300));
    EXPECT_TRUE(waitUntil([&] {
        return server->objectStore()
            .object("band", hardware::Dwd2318DataDao::objectKey("demo", 0, kPassUser, kPassDevice,
                                                                yesterdaysAccFile()))
            .has_value();
    }));
    // The transfer is reported after the store answered the upload, so it may still be on its way.
    EXPECT_TRUE(
        waitUntil([&] { return !server->requestsTo("/user/reportTransferTime").isEmpty(); }));
    // Ended before the stand-in and the clients go, which would fail the pass's last calls.
    EXPECT_TRUE(waitUntil([this] { return passEnded(); }));
}

// The logout releases the exporter while a pass still exports its first kind: the pass stops
// there, so the kinds after it are not sent with the next account's session; the account's next
// pass sends them all.
TEST_F(BleRcBandServiceTest, APassReleasedAtLogoutSkipsItsRemainingKinds) {
    const QString tokenPath = QStringLiteral("/item/oss/getOssToken");
    const QString ppgFile =
        QStringLiteral("12_%1.csv").arg(QDate::currentDate().addDays(-1).toString("yyyyMMdd"));
    const auto storedFile = [&](const QString& name) {
        return server->objectStore()
            .object("band",
                    hardware::Dwd2318DataDao::objectKey("demo", 0, kPassUser, kPassDevice, name))
            .has_value();
    };
    addPpg(yesterdayAt8());
    addAcc(yesterdayAt8());
    connectBand();
    server->queueDelays(tokenPath, {1000});
    bool done = false;
    band->_report(false, [&done] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return server->requestsTo(tokenPath).size() == 1; }));

    exporter->release();
    const devserver::DevSettings& s = server->settings();
    loginAs(s.reviewPhone, s.reviewPassword);
    ASSERT_TRUE(waitUntil([&done] { return done; }));
    EXPECT_EQ(server->requestsTo(tokenPath).size(), 1) << "no later kind asked for credentials";
    EXPECT_FALSE(QFileInfo::exists(exporter->exportFolder(kPassUser, kPassDevice) +
                                   QLatin1Char('/') + yesterdaysAccFile()))
        << "the acceleration kind was not exported";
    EXPECT_FALSE(storedFile(ppgFile));
    EXPECT_TRUE(server->requestsTo("/user/reportTransferTime").isEmpty());

    const QString token = login();
    framework::KeyedThrottle::reset();
    done = false;
    band->_report(false, [&done] { done = true; });
    ASSERT_TRUE(waitUntil([&done] { return done; }));
    EXPECT_TRUE(storedFile(ppgFile));
    EXPECT_TRUE(storedFile(yesterdaysAccFile()));
    const auto reports = server->requestsTo("/user/reportTransferTime");
    EXPECT_FALSE(reports.isEmpty());
    EXPECT_TRUE(std::all_of(reports.begin(), reports.end(),
                            [&](const auto& r) { return r.token == token; }));
}

// Released at a logout, the band starts no pass until the next sign-in arms it: neither its
// 300 s tick nor a caller's forced pass, which would send the account's files with whatever
// session is current by then. Armed, the account's next tick sends them with its own.
TEST_F(BleRcBandServiceTest, AReleasedBandStartsNoPassUntilTheNextSignInArmsIt) {
    addAcc(yesterdayAt8());
    connectBand();
    // What the logout's teardown does first.
    exporter->release();
    band->release();
    const devserver::DevSettings& s = server->settings();
    loginAs(s.reviewPhone, s.reviewPassword);

    clock->advance(std::chrono::seconds(300));
    EXPECT_TRUE(passEnded()) << "the tick started no pass";
    bool done = false;
    band->_report(true, [&done] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(passEnded()) << "nor did a forced call";

    const QString token = login();
    band->arm(kPassUser);
    clock->advance(std::chrono::seconds(300));
    EXPECT_TRUE(waitUntil([&] {
        return server->objectStore()
            .object("band", hardware::Dwd2318DataDao::objectKey("demo", 0, kPassUser, kPassDevice,
                                                                yesterdaysAccFile()))
            .has_value();
    }));
    ASSERT_TRUE(waitUntil([this] { return passEnded(); }));
    const auto reports = server->requestsTo("/user/reportTransferTime");
    EXPECT_EQ(reports.size(), 1);
    EXPECT_TRUE(std::all_of(reports.begin(), reports.end(),
                            [&](const auto& r) { return r.token == token; }));
}

// Armed for another account after a logout, the band forgets the device record and link of the
// account that connected it: its tick exports and sends none of that account's rows under the
// new session. They stay pending, and go out with the owner's token once it signs in and
// connects its band again.
TEST_F(BleRcBandServiceTest, ArmedForAnotherAccountTheBandSendsNoneOfTheLastAccountsRows) {
    const auto uploaded = [&] {
        return server->objectStore()
            .object("band", hardware::Dwd2318DataDao::objectKey("demo", 0, kPassUser, kPassDevice,
                                                                yesterdaysAccFile()))
            .has_value();
    };
    addAcc(yesterdayAt8());
    connectBand();
    exporter->release();
    band->release();
    const devserver::DevSettings& s = server->settings();
    loginAs(s.reviewPhone, s.reviewPassword);
    band->arm(server->database().accountByPhone(s.reviewPhone)->id);
    EXPECT_FALSE(band->connectedDevice().has_value());
    EXPECT_FALSE(hardware::DeviceConfig::currentDevice.has_value());
    EXPECT_EQ(band->connectionState(), framework::BleLinkState::disconnected);

    clock->advance(std::chrono::seconds(300));
    ASSERT_TRUE(waitUntil([this] { return passEnded(); }));
    EXPECT_FALSE(uploaded());
    EXPECT_TRUE(server->requestsTo("/user/reportTransferTime").isEmpty());
    EXPECT_EQ(pending(), 1);

    const QString token = login();
    band->arm(kPassUser);
    framework::KeyedThrottle::reset();
    connectBand();
    clock->advance(std::chrono::seconds(300));
    EXPECT_TRUE(waitUntil(uploaded));
    ASSERT_TRUE(waitUntil([this] { return passEnded(); }));
    const auto reports = server->requestsTo("/user/reportTransferTime");
    EXPECT_EQ(reports.size(), 1);
    EXPECT_TRUE(std::all_of(reports.begin(), reports.end(),
                            [&](const auto& r) { return r.token == token; }));
}

TEST_F(BleRcBandServiceTest, APassStillWaitingWhenTheServiceGoesFinishesWithoutIt) {
    // A pass that read the service after its deletion would find stale bytes that still look
    // right; scribbled over, they crash it.
    const testing_support::FreedMemoryScribble scribble;
    addAcc(yesterdayAt8());
    connectBand();
    server->queueDelays("/user/reportTransferTime", {300});
    clock->advance(std::chrono::seconds(300));
    ASSERT_TRUE(
        waitUntil([&] { return !server->requestsTo("/user/reportTransferTime").isEmpty(); }));

    band.reset();
    // The report is answered after the service went: the pass marks the file sent, goes on with
    // the remaining kinds and lets go of what it held.
    const QString marker = exporter->exportFolder(kPassUser, kPassDevice) + QLatin1Char('/') +
                           yesterdaysAccFile() + QStringLiteral(".done");
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(marker); }));
    EXPECT_TRUE(waitUntil([this] { return passEnded(); }));
}

}  // namespace
