#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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
