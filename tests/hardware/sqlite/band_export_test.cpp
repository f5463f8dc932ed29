#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <optional>

#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "hardware/device_config.h"
#include "hardware/sqlite/dao/dwd_2318_data_dao.h"
#include "models/api/device_api.h"
#include "support/local_time_zone.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;

constexpr qint64 kBandUser = 7;
constexpr qint64 kBandDevice = 1;            // the stand-in's demo ring, of the demo tenant
constexpr qint64 kDay1 = 1'704'153'600'000;  // 2024-01-02 00:00 UTC
constexpr qint64 kDay2 = kDay1 + 86'400'000;

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class BandExportTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        framework::Config::connectivityResult = framework::ConnectivityKind::ethernet;
        hardware::DeviceConfig::daoMode = hardware::DaoMode::writeReport;
        database = std::make_shared<hardware::HealthDatabase>(dir.filePath("cache"));
        QDir().mkpath(dir.filePath("cache"));
        ppg = opened<hardware::Dwd2318PPGProvider>();
        acc = opened<hardware::Dwd2318ACCProvider>();
        dao = std::make_unique<hardware::Dwd2318DataDao>(
            ppg, opened<hardware::Dwd2318EDAProvider>(), acc,
            opened<hardware::Dwd2318ActivityIntensityProvider>(),
            std::make_shared<models::DeviceApi>(dioClient), [this] { return accountMerchant; },
            dir.filePath("documents"),
            [this](framework::ObjectStorageClient::CredentialGetter g) {
                return framework::ObjectStorageClient(server->objectStoreUrl(), "band",
                                                      std::move(g));
            });
    }
    void TearDown() override {
        framework::Config::connectivityResult = framework::ConnectivityKind::none;
        hardware::DeviceConfig::daoMode = hardware::DaoMode::writeReport;
        NetworkTest::TearDown();
    }

    template <class Provider>
    std::shared_ptr<Provider> opened() {
        auto p = std::make_shared<Provider>(database);
        runTask(p->open(hardware::HealthDatabase::kFileName));
        return p;
    }

    void addAcc(qint64 recordTime, qint64 dataId) {
        auto db = framework::openSqliteDatabase(
            dir.filePath(QStringLiteral("cache/") + hardware::HealthDatabase::kFileName), false);
        SQLite::Statement s(*db,
                            "INSERT INTO dwd_2318_acc_v1 (userId, deviceId, dataId, x, y, z, "
                            "recordTime, createTime) VALUES (?, ?, ?, 1, 2, 3, ?, 5)");
        s.bind(1, static_cast<int64_t>(kBandUser));
        s.bind(2, static_cast<int64_t>(kBandDevice));
        s.bind(3, static_cast<int64_t>(dataId));
        s.bind(4, static_cast<int64_t>(recordTime));
        s.exec();
    }

    QString file(const QString& name) const {
        return dao->exportFolder(kBandUser, kBandDevice) + "/" + name;
    }
    std::optional<QByteArray> stored(const QString& name) const {
        return server->objectStore().object(
            "band", hardware::Dwd2318DataDao::objectKey("demo", 0, kBandUser, kBandDevice, name));
    }
    qsizetype pending() { return runTask(acc->queryAll(kBandDevice, kBandUser, 0)).size(); }
    void pass(bool force = false) {
        runTask(dao->queryAndWriteToFile(hardware::BleRcRingSdkCode::getACCRecodeCode, kBandUser,
                                         kBandDevice, "demo", 0, force));
    }

    testing_support::LocalTimeZone zone{"UTC"};
    QTemporaryDir dir;
    QString accountMerchant = "demo";
    std::shared_ptr<hardware::HealthDatabase> database;
    std::shared_ptr<hardware::Dwd2318PPGProvider> ppg;
    std::shared_ptr<hardware::Dwd2318ACCProvider> acc;
    std::unique_ptr<hardware::Dwd2318DataDao> dao;
};

TEST_F(BandExportTest, APassWritesSignsUploadsMarksAndRebuildsAClosedDayThatGotLateRows) {
    addAcc(kDay1 + 2000, 2);
    addAcc(kDay1 + 1000, 1);
    addAcc(kDay2 + 1000, 1);
    addAcc(0, 9);
    pass();

    const QByteArray day1 = readBytes(file("14_20240102.csv"));
    EXPECT_EQ(day1,
              "id,userId,deviceId,recordTime,dataId,x,y,z,createTime\n"
              "2,7,1,1704153601000,1,1,2,3,5\n"
              "1,7,1,1704153602000,2,1,2,3,5\n");
    EXPECT_EQ(stored("14_20240102.csv"), day1) << "stored byte for byte under its backslash key";
    EXPECT_EQ(stored("14_20240103.csv"), readBytes(file("14_20240103.csv")));
    EXPECT_TRUE(QFile::exists(file("14_20240102.csv.done")));
    EXPECT_EQ(QFile::permissions(file("14_20240102.csv")) & (QFile::ReadGroup | QFile::ReadOther),
              0);
    const auto transfers = server->requestsTo("/user/reportTransferTime");
    ASSERT_EQ(transfers.size(), 2);
    EXPECT_EQ(transfers[0].body["recordTime"], kDay1);
    EXPECT_EQ(transfers[0].body["dataType"], 14);
    EXPECT_EQ(pending(), 1) << "the newest day stays pending; the row without a time is marked";

    addAcc(kDay1 + 3000, 3);  // a late row of the closed day
    server->objectStore().putObject(
        "band",
        hardware::Dwd2318DataDao::objectKey("demo", 0, kBandUser, kBandDevice, "14_20240102.csv"),
        "old");
    pass();
    EXPECT_EQ(readBytes(file("14_20240102.csv")).count('\n'), 4) << "rebuilt from all its rows";
    EXPECT_EQ(stored("14_20240102.csv"), readBytes(file("14_20240102.csv"))) << "and sent again";
    EXPECT_EQ(pending(), 1);

    pass();
    EXPECT_EQ(server->requestsTo("/user/reportTransferTime").size(), 5)
        << "a day without new rows keeps its marker; the newest day goes every pass";
}

TEST_F(BandExportTest, WithoutAnUploadTheFilesAreWrittenAndClosedDaysStillMarked) {
    const struct {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"write only", [] { hardware::DeviceConfig::daoMode = hardware::DaoMode::writeOnly; }},
        {"another merchant's device", [this] { accountMerchant = "other"; }},
        {"no credentials",
         [this] { server->injectFault("/item/oss/getOssToken", {.nullData = true}); }},
        {"no network",
         [] { framework::Config::connectivityResult = framework::ConnectivityKind::none; }},
    };
    qint64 day = kDay1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        addAcc(day + 1000, 1);
        addAcc(day + 86'400'000 + 1000, 1);
        pass();
        const QString name = QStringLiteral("14_%1.csv")
                                 .arg(QDateTime::fromMSecsSinceEpoch(day).toString("yyyyMMdd"));
        EXPECT_TRUE(QFile::exists(file(name)));
        EXPECT_FALSE(QFile::exists(file(name + ".done")));
        EXPECT_FALSE(stored(name));
        EXPECT_EQ(pending(), 1) << "only the newest day is left";
        runTask(
            acc->updateReportStatusByRecordTime(kBandUser, kBandDevice, day + 2 * 86'400'000, 1));
        hardware::DeviceConfig::daoMode = hardware::DaoMode::writeReport;
        accountMerchant = "demo";
        framework::Config::connectivityResult = framework::ConnectivityKind::ethernet;
        day += 3 * 86'400'000;
    }
    EXPECT_TRUE(server->requestsTo("/user/reportTransferTime").isEmpty());
}

// The logout does not wait for a pass: released, it sends nothing more with the session current by
// then, neither a file nor a transfer report, marks nothing and fails. The account's next pass
// sends it all, again the file that was being stored at the release.
TEST_F(BandExportTest, AReleasedPassSendsNothingMoreAndTheAccountsNextPassSendsTheRest) {
    struct Case {
        const char* name;
        bool duringCredentials;  // else while its first file is stored
    };
    const Case cases[] = {{"released while it asks for credentials", true},
                          {"released while its first file is stored", false}};
    const QString tokenPath = QStringLiteral("/item/oss/getOssToken");
    const QString reportPath = QStringLiteral("/user/reportTransferTime");
    qint64 day = kDay1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto nameOf = [](qint64 ms) {
            return QStringLiteral("14_%1.csv")
                .arg(QDateTime::fromMSecsSinceEpoch(ms).toString("yyyyMMdd"));
        };
        const QString closed = nameOf(day);
        const QString newest = nameOf(day + 86'400'000);
        addAcc(day + 1000, 1);
        addAcc(day + 86'400'000 + 1000, 1);
        const QString closedPut =
            QStringLiteral("/oss/band/") +
            hardware::Dwd2318DataDao::objectKey("demo", 0, kBandUser, kBandDevice, closed);
        const qsizetype tokensBefore = server->requestsTo(tokenPath).size();
        const qsizetype reportsBefore = server->requestsTo(reportPath).size();
        if (c.duringCredentials) {
            server->queueDelays(tokenPath, {1000});
        } else {
            server->http().queueDelays(closedPut, {1000});
        }

        std::optional<QString> failure;
        bool ended = false;
        const auto run = [&]() -> QCoro::Task<> {
            try {
                auto passing =
                    dao->queryAndWriteToFile(hardware::BleRcRingSdkCode::getACCRecodeCode,
                                             kBandUser, kBandDevice, "demo", 0, false);
                co_await std::move(passing);
            } catch (const framework::StateError& e) {
                failure = QString::fromUtf8(e.what());
            }
            ended = true;
        };
        auto running = run();
        ASSERT_TRUE(testing_support::waitUntil([&] {
            return c.duringCredentials ? server->requestsTo(tokenPath).size() == tokensBefore + 1
                                       : server->http().requestsTo(closedPut).size() == 1;
        }));
        dao->release();
        const devserver::DevSettings& s = server->settings();
        loginAs(s.reviewPhone, s.reviewPassword);
        ASSERT_TRUE(testing_support::waitUntil([&] { return ended; }));

        EXPECT_EQ(failure, QStringLiteral("band upload not sent: its account has signed out"));
        EXPECT_EQ(stored(closed).has_value(), !c.duringCredentials)
            << "only a file already under way is stored";
        EXPECT_FALSE(stored(newest));
        EXPECT_EQ(server->requestsTo(reportPath).size(), reportsBefore) << "no report";
        EXPECT_FALSE(QFile::exists(file(closed + ".done")));
        EXPECT_EQ(pending(), 2) << "nothing marked";

        const QString token = login();
        pass();
        EXPECT_EQ(stored(closed), readBytes(file(closed)));
        EXPECT_EQ(stored(newest), readBytes(file(newest)));
        const auto reports = server->requestsTo(reportPath).mid(reportsBefore);
        ASSERT_EQ(reports.size(), 2);
        EXPECT_TRUE(std::all_of(reports.begin(), reports.end(),
                                [&](const auto& r) { return r.token == token; }));
        EXPECT_TRUE(QFile::exists(file(closed + ".done")));
        EXPECT_EQ(pending(), 1);
        runTask(
            acc->updateReportStatusByRecordTime(kBandUser, kBandDevice, day + 2 * 86'400'000, 1));
        day += 3 * 86'400'000;
    }
}

TEST_F(BandExportTest, PpgFilesListNewestFirstWithClockTimesAndUnknownCodesFail) {
    {
        auto db = framework::openSqliteDatabase(
            dir.filePath(QStringLiteral("cache/") + hardware::HealthDatabase::kFileName), false);
        db->exec(
            "INSERT INTO dwd_2318_ppg_v1 (userId, deviceId, dataId, ppgId, allDataId, ppgData, "
            "recordTime, createTime) VALUES (7, 1, 1, 2, 3, 400, 1704153660000, 0), (7, 1, 2, 2, "
            "3, 401, 1704157200000, 1704157200000)");
    }
    runTask(dao->queryAndWriteToFile(hardware::BleRcRingSdkCode::getPPGRecordCode, kBandUser,
                                     kBandDevice, "demo", 3, false));
    EXPECT_EQ(readBytes(file("12_20240102.csv")),
              "id,userId,deviceId,recordTime,dataId,ppgId,allDataId,ppgData,createTime\n"
              "2,7,1,01/02 01:00,2,2,3,401,01/02 01:00\n"
              "1,7,1,01/02 00:01,1,2,3,400,/\n");
    EXPECT_TRUE(server->objectStore().object("band", "demo\\3\\band_data\\7\\1\\12_20240102.csv"))
        << "the project names a folder of its own";
    EXPECT_THROW(runTask(dao->queryAndWriteToFile(hardware::BleRcRingSdkCode::getSleepRecordCode,
                                                  kBandUser, kBandDevice, "demo", 0, false)),
                 framework::StateError);
}

}  // namespace
