#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <optional>

#include "hardware/device_config.h"
#include "hardware/sqlite/dao/health_record_writer.h"
#include "hardware/sqlite/dao/health_upload_daos.h"
#include "models/api/device_api.h"
#include "models/api/device_repository.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;

constexpr qint64 kRing = 1;  // the stand-in's demo ring
constexpr qint64 kUser = 7;

class HealthUploadDaoTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        hardware::DeviceConfig::daoMode = hardware::DaoMode::writeReport;
        database = std::make_shared<hardware::HealthDatabase>(dir.path());
        writer = std::make_unique<hardware::HealthRecordWriter>(database);
        repository = std::make_shared<models::DeviceRepository>(
            std::make_shared<models::DeviceApi>(dioClient));
    }
    void TearDown() override {
        hardware::DeviceConfig::daoMode = hardware::DaoMode::writeReport;
        NetworkTest::TearDown();
    }

    template <class Provider>
    std::shared_ptr<Provider> opened() {
        auto provider = std::make_shared<Provider>(database);
        runTask(provider->open(hardware::HealthDatabase::kFileName));
        return provider;
    }

    void writeTemperatures(int count, qint64 firstTime = 1) {
        QList<models::DwdDeviceTemperatureData> records;
        for (int i = 0; i < count; ++i) {
            records.append({.deviceId = kRing, .recordTime = firstTime + i, .temperature = 36.5});
        }
        runTask(writer->write<hardware::DwdTemperatureData>(kUser, records));
    }

    // The sizes of the arrays posted to `path` for the ring, in order.
    QList<qsizetype> sentSizes(const char* path) const {
        QList<qsizetype> sizes;
        for (const auto& r : server->requestsTo(QLatin1String(path) + QStringLiteral("/1"))) {
            sizes.append(qsizetype(r.body.size()));
        }
        return sizes;
    }

    QTemporaryDir dir;
    std::shared_ptr<hardware::HealthDatabase> database;
    std::unique_ptr<hardware::HealthRecordWriter> writer;
    std::shared_ptr<models::DeviceRepository> repository;
};

TEST_F(HealthUploadDaoTest, UploadsRunOnlyInReportModeOrWhenForced) {
    auto provider = opened<hardware::DwdTemperatureDataProvider>();
    hardware::DwdTemperatureDao dao(provider, repository);
    writeTemperatures(3);
    for (const auto mode : {hardware::DaoMode::writeOnly, hardware::DaoMode::none}) {
        hardware::DeviceConfig::daoMode = mode;
        EXPECT_FALSE(runTask(dao.report(kRing, kUser, false)));
    }
    EXPECT_TRUE(sentSizes("/user/reportDeviceTemperature").isEmpty());

    hardware::DeviceConfig::daoMode = hardware::DaoMode::writeOnly;
    EXPECT_TRUE(runTask(dao.report(kRing, kUser, true)));
    EXPECT_EQ(sentSizes("/user/reportDeviceTemperature"), QList<qsizetype>{3});
    EXPECT_TRUE(runTask(provider->queryAll(kRing, kUser, 0)).isEmpty()) << "accepted rows marked";
    const auto sent = server->requestsTo("/user/reportDeviceTemperature/1").first().body[0];
    EXPECT_EQ(framework::json::dump(sent),
              R"({"deviceId":1,"recordTime":1,"temperature":36.5,"bodyTemperature":0.0,)"
              R"("ambientTemperature":0.0,"update":false})");
}

TEST_F(HealthUploadDaoTest, TemperatureGoesInPiecesOfFiveHundred) {
    auto provider = opened<hardware::DwdTemperatureDataProvider>();
    hardware::DwdTemperatureDao dao(provider, repository);
    writeTemperatures(500);
    EXPECT_TRUE(runTask(dao.report(kRing, kUser, false)));
    EXPECT_EQ(sentSizes("/user/reportDeviceTemperature"), QList<qsizetype>{500});

    writeTemperatures(501, 10'000);
    EXPECT_TRUE(runTask(dao.report(kRing, kUser, false)));
    const QList<qsizetype> sizes = sentSizes("/user/reportDeviceTemperature");
    // The re-send of the newest uploaded row travels beside the pieces.
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 500), 2);
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 1), 2);
    EXPECT_TRUE(runTask(provider->queryAll(kRing, kUser, 0)).isEmpty());
}

TEST_F(HealthUploadDaoTest, AFailedPieceStaysPendingWhileTheOthersAreMarked) {
    auto provider = opened<hardware::DwdStaticHRProvider>();
    hardware::DwdStaticHRDao dao(provider, repository);
    QList<models::DwdDeviceStaticHeartData> records;
    for (int i = 0; i < 1200; ++i) {
        records.append({.deviceId = kRing, .recordTime = i + 1, .onceHeartValue = 70});
    }
    runTask(writer->write<hardware::DwdStaticHRData>(kUser, records));
    server->injectFault("/user/reportDeviceStaticHeart/1", {.httpStatus = 500, .after = 1});

    EXPECT_TRUE(runTask(dao.report(kRing, kUser, false)));
    EXPECT_EQ(sentSizes("/user/reportDeviceStaticHeart"), (QList<qsizetype>{500, 500, 200}));
    const auto pending = runTask(provider->queryAll(kRing, kUser, 0));
    ASSERT_EQ(pending.size(), 500);
    qint64 first = pending.first().recordTime;
    for (const auto& row : pending) first = std::min(first, row.recordTime);
    EXPECT_EQ(first, 501) << "the second piece is the one left";
}

TEST_F(HealthUploadDaoTest, OtherKindsGoInOneRequestAndTheNewestUploadedRowIsResentAsUpdate) {
    auto provider = opened<hardware::DwdHrvDataProvider>();
    hardware::DwdHrvDao dao(provider, repository);
    QList<models::DwdDeviceHrvData> records;
    for (int i = 0; i < 1200; ++i)
        records.append({.deviceId = kRing, .recordTime = i + 1, .hrv = 40});
    runTask(writer->write<hardware::DwdHrvData>(kUser, records));
    EXPECT_TRUE(runTask(dao.report(kRing, kUser, false)));
    EXPECT_EQ(sentSizes("/user/reportDeviceHrv"), QList<qsizetype>{1200});

    EXPECT_FALSE(runTask(dao.report(kRing, kUser, false))) << "nothing pending";
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentSizes("/user/reportDeviceHrv").size() == 2; }));
    const auto resent = server->requestsTo("/user/reportDeviceHrv/1").last().body;
    ASSERT_EQ(resent.size(), 1u);
    EXPECT_EQ(resent[0]["recordTime"], 1200);
    EXPECT_EQ(resent[0]["update"], true);
}

TEST_F(HealthUploadDaoTest, ARunWhileTheLastStillUploadsIsSkippedAndFailuresKeepRowsPending) {
    auto provider = opened<hardware::DwdBloodOxygenProvider>();
    hardware::DwdBloodOxygenDao dao(provider, repository);
    EXPECT_FALSE(runTask(dao.report(kRing, kUser, false))) << "an empty table";
    runTask(writer->write<hardware::DwdBloodOxygen>(
        kUser, {{.deviceId = kRing, .recordTime = 5, .bloodOxygen = 97}}));

    server->injectFault("/user/reportDeviceBloodOxygen/1", {.envelopeCode = 500, .delayMs = 300});
    bool firstDone = false;
    bool firstResult = false;
    // A named lambda: a coroutine's reference captures live in the lambda object.
    const auto runFirst = [&]() -> QCoro::Task<> {
        auto run = dao.report(kRing, kUser, false);
        firstResult = co_await std::move(run);
        firstDone = true;
    };
    auto first = runFirst();
    EXPECT_FALSE(runTask(dao.report(kRing, kUser, false))) << "skipped, not queued";
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstDone; }, 10'000));
    EXPECT_TRUE(firstResult);
    EXPECT_EQ(sentSizes("/user/reportDeviceBloodOxygen"), QList<qsizetype>{1});
    EXPECT_EQ(runTask(provider->queryAll(kRing, kUser, 0)).size(), 1) << "a refused upload";

    EXPECT_TRUE(runTask(dao.report(kRing, kUser, false)));
    EXPECT_TRUE(runTask(provider->queryAll(kRing, kUser, 0)).isEmpty());
}

// A run the logout did not wait for sends nothing once released, so nothing of it goes out with
// the next account's token; what it left stays pending and the account's next login sends it.
TEST_F(HealthUploadDaoTest, AReleasedRunSendsNothingMoreAndTheAccountsNextRunSendsTheRest) {
    const QString path = QStringLiteral("/user/reportDeviceStaticHeart/1");
    struct Case {
        const char* name;
        QList<int> answerDelaysMs;  // the re-send's and the first piece's
        int sentBeforeRelease;
        bool result;
        qsizetype pendingAfter;
    };
    const Case cases[] = {{"released during its queries", {}, 0, false, 1200},
                          {"released while its first piece uploads", {1000, 1000}, 2, true, 700}};
    auto provider = opened<hardware::DwdStaticHRProvider>();
    hardware::DwdStaticHRDao dao(provider, repository);
    qint64 user = kUser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++user;
        QList<models::DwdDeviceStaticHeartData> records;
        for (int i = 0; i <= 1200; ++i) {
            records.append({.deviceId = kRing, .recordTime = i + 1, .onceHeartValue = 70});
        }
        runTask(writer->write<hardware::DwdStaticHRData>(user, records.mid(0, 1)));
        ASSERT_TRUE(runTask(dao.report(kRing, user, false)));
        runTask(writer->write<hardware::DwdStaticHRData>(user, records.mid(1)));
        const qsizetype before = server->requestsTo(path).size();
        server->queueDelays(path, c.answerDelaysMs);

        std::optional<bool> result;
        const auto run = [&]() -> QCoro::Task<> {
            auto reporting = dao.report(kRing, user, false);
            result = co_await std::move(reporting);
        };
        auto running = run();
        ASSERT_TRUE(testing_support::waitUntil(
            [&] { return server->requestsTo(path).size() == before + c.sentBeforeRelease; }));
        dao.release();
        const devserver::DevSettings& s = server->settings();
        const QString next = loginAs(s.reviewPhone, s.reviewPassword);
        ASSERT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }));
        EXPECT_EQ(*result, c.result);
        const auto sent = server->requestsTo(path);
        EXPECT_EQ(sent.size(), before + c.sentBeforeRelease);
        EXPECT_TRUE(
            std::none_of(sent.begin(), sent.end(), [&](const auto& r) { return r.token == next; }));
        EXPECT_EQ(runTask(provider->queryAll(kRing, user, 0)).size(), c.pendingAfter);

        login();
        EXPECT_TRUE(runTask(dao.report(kRing, user, false))) << "a later run is not released";
        EXPECT_TRUE(runTask(provider->queryAll(kRing, user, 0)).isEmpty());
    }
}

}  // namespace
