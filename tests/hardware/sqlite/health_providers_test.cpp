#include "hardware/sqlite/db/health_providers.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>
#include <limits>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "hardware/sqlite/dao/health_record_writer.h"
#include "models/api/device_api.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "support/toast_recorder.h"

namespace {

using hardware::DwdBloodOxygen;
using testing_support::runTask;

models::DwdDeviceSpo2Data spo2(qint64 deviceId, qint64 recordTime, qint64 value) {
    return {.deviceId = deviceId, .recordTime = recordTime, .bloodOxygen = value};
}

class HealthProvidersTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        database = std::make_shared<hardware::HealthDatabase>(path());
        writer = std::make_unique<hardware::HealthRecordWriter>(database);
    }
    QString file() const { return path(hardware::HealthDatabase::kFileName); }
    std::unique_ptr<SQLite::Database> raw() { return framework::openSqliteDatabase(file(), false); }

    std::shared_ptr<hardware::HealthDatabase> database;
    std::unique_ptr<hardware::HealthRecordWriter> writer;
};

TEST_F(HealthProvidersTest, QueriesSelectByUserDeviceAndStatusAndMarkingUsesTheIdList) {
    hardware::DwdBloodOxygenProvider provider(database);
    runTask(provider.open(hardware::HealthDatabase::kFileName));
    runTask(writer->write<DwdBloodOxygen>(
        7, {spo2(1, 1000, 97), spo2(1, 3000, 95), spo2(1, 2000, 96), spo2(2, 9000, 90)}));
    runTask(writer->write<DwdBloodOxygen>(8, {spo2(1, 5000, 99)}));

    EXPECT_FALSE(runTask(provider.queryLatest(1, 7))) << "nothing uploaded yet";
    const QList<DwdBloodOxygen> pending = runTask(provider.queryAll(1, 7, 0));
    ASSERT_EQ(pending.size(), 3) << "another device and another user stay out";
    for (const auto& row : pending) {
        EXPECT_EQ(row.deviceId, 1);
        EXPECT_TRUE(row.id && row.createTime);
        EXPECT_FALSE(row.update);
    }
    EXPECT_EQ(runTask(provider.queryLatest(1, 7, -1))->recordTime, 3000);

    QList<qint64> early;
    for (const auto& row : pending) {
        if (row.recordTime < 3000) early.append(*row.id);
    }
    runTask(provider.updateReportStatusList(early + QList<qint64>{9999}, 1));
    runTask(provider.updateReportStatusList({}, 1));
    const auto latestUploaded = runTask(provider.queryLatest(1, 7));
    ASSERT_TRUE(latestUploaded);
    EXPECT_EQ(latestUploaded->recordTime, 2000) << "the newest row that is uploaded";
    EXPECT_EQ(latestUploaded->toJson(), spo2(1, 2000, 96).toJson())
        << "a row travels as its upload record";
    EXPECT_EQ(runTask(provider.queryAll(1, 7, 0)).size(), 1);
    EXPECT_EQ(runTask(provider.queryAll(1, 8, 0)).size(), 1);
}

TEST_F(HealthProvidersTest, WriterKeepsOneRowPerKeyAndReopensItOnlyWhenAValueChanged) {
    hardware::DwdBloodOxygenProvider provider(database);
    runTask(provider.open(hardware::HealthDatabase::kFileName));
    framework::Clock::setFixed(QDateTime::fromMSecsSinceEpoch(111));
    runTask(writer->write<DwdBloodOxygen>(7, {spo2(1, 1000, 97), spo2(1, 2000, 96)}));
    const auto rows = runTask(provider.queryAll(1, 7, 0));
    runTask(provider.updateReportStatusList({*rows[0].id, *rows[1].id}, 1));

    framework::Clock::setFixed(QDateTime::fromMSecsSinceEpoch(222));
    runTask(writer->write<DwdBloodOxygen>(7, {spo2(1, 1000, 97), spo2(1, 2000, 93)}));
    framework::Clock::setFixed(std::nullopt);

    const auto reopened = runTask(provider.queryAll(1, 7, 0));
    ASSERT_EQ(reopened.size(), 1) << "the unchanged record stays uploaded";
    EXPECT_EQ(reopened[0].recordTime, 2000);
    EXPECT_EQ(reopened[0].bloodOxygen, 93);
    EXPECT_EQ(reopened[0].createTime, 111) << "the first write's time is kept";
    EXPECT_EQ(runTask(provider.queryAll(1, 7, 1)).size(), 1);
}

// The health file as the ring leaves it: 600 readings, so the damage below hits table pages.
void writeReadings(const QString& directory) {
    auto database = std::make_shared<hardware::HealthDatabase>(directory);
    hardware::HealthRecordWriter writer(database);
    QList<models::DwdDeviceSpo2Data> readings;
    for (int i = 0; i < 600; ++i) readings.append(spo2(1, 1000 + i, 90 + i % 10));
    runTask(writer.write<DwdBloodOxygen>(7, readings));
}

TEST_F(HealthProvidersTest, ADamagedFileIsSetAsideOnceAndTheRingWritesIntoAFreshOne) {
    const struct {
        const char* name;
        std::function<void(QFile&)> damage;
    } cases[] = {
        {"garbage", [](QFile& f) { f.write(QByteArray(8192, 'g')); }},
        {"truncated", [](QFile& f) { f.resize(f.size() / 3); }},
        {"flipped bytes",
         [](QFile& f) {
             // Past the header and the schema page: the table's and its index's pages.
             f.seek(2 * 4096);
             QByteArray page = f.read(4 * 4096);
             for (char& c : page) c = char(~c);
             f.seek(2 * 4096);
             f.write(page);
         }},
    };
    for (const auto& c : cases) {
        for (const bool writerFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) +
                         (writerFirst ? ", ring write first" : ", read first"));
            database.reset();
            writer.reset();
            for (const QString& name : QDir(path()).entryList(QDir::Files))
                QFile::remove(path(name));
            writeReadings(path());
            {
                QFile f(file());
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                c.damage(f);
            }
            const QByteArray damaged = testing_support::contentOf(file());
            testing_support::ToastRecorder toasts;
            SetUp();  // a new start of the application
            hardware::DwdBloodOxygenProvider provider(database);
            const auto write = [&] {
                runTask(writer->write<DwdBloodOxygen>(7, {spo2(1, 50, 97), spo2(1, 60, 98)}));
            };
            if (writerFirst) write();
            runTask(provider.open(hardware::HealthDatabase::kFileName));
            if (!writerFirst) write();
            EXPECT_EQ(runTask(provider.queryAll(1, 7, 0)).size(), 2) << "only the new readings";

            const QStringList aside = QDir(path()).entryList(
                {QStringLiteral("%1.damaged-*").arg(hardware::HealthDatabase::kFileName)},
                QDir::Files);
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(testing_support::contentOf(path(aside.first())), damaged)
                << "nothing was written into the damaged file";
            QCoreApplication::processEvents();
            ASSERT_EQ(toasts.toasts.size(), 1) << "told once, whatever opens the file";
            EXPECT_TRUE(toasts.toasts.first().contains(path(aside.first())));
        }
    }
}

TEST_F(HealthProvidersTest, OptionalSleepColumnsStayEmptyAndAWrongTypeFailsTheQuery) {
    hardware::DwdSleepDataProvider sleep(database);
    hardware::DwdTemperatureDataProvider temperature(database);
    runTask(sleep.open(hardware::HealthDatabase::kFileName));
    runTask(temperature.open(hardware::HealthDatabase::kFileName));
    models::DwdDeviceSleepData night{
        .deviceId = 1, .recordTime = 10, .arraySleepQuality = "1,2", .sleepUnitLength = 1};
    night.validData = 0.5;
    runTask(writer->write<hardware::DwdSleepData>(7, {night}));
    {
        auto db = raw();
        db->exec(
            "INSERT INTO dwd_temperature_record_v3 (userId, deviceId, temperature, recordTime, "
            "createTime) VALUES (7, 1, 36, 5, 1)");
    }
    const auto sleepRows = runTask(sleep.queryAll(1, 7, 0));
    ASSERT_EQ(sleepRows.size(), 1);
    EXPECT_FALSE(sleepRows[0].goBedTime);
    EXPECT_EQ(sleepRows[0].validData, 0.5);
    EXPECT_EQ(
        framework::json::dump(runTask(temperature.queryAll(1, 7, 0))[0].toJson()["temperature"]),
        "36.0")
        << "a whole temperature reads as a real";

    raw()->exec("UPDATE dwd_sleep_record_v3 SET sleepUnitLength = 'x'");
    EXPECT_THROW(runTask(sleep.queryAll(1, 7, 0)), framework::RowTypeError);
}

// The pieces encodeAll gives of the user's pending rows against the old path: the rows queryAll
// reads, cut in its order and each slice encoded by DeviceApi::encodeRecords.
template <class Provider>
void expectPiecesAsEncodedRows(std::shared_ptr<hardware::HealthDatabase> database,
                               hardware::HealthRecordWriter& writer,
                               const QList<typename Provider::RowType::UploadRecord>& records) {
    using Row = typename Provider::RowType;
    Provider provider(database);
    runTask(provider.open(hardware::HealthDatabase::kFileName));
    EXPECT_TRUE(runTask(provider.encodeAll(1, 7, 0, 2)).isEmpty()) << "no rows, no pieces";
    runTask(writer.write<Row>(7, records));
    const QList<Row> rows = runTask(provider.queryAll(1, 7, 0));
    ASSERT_EQ(rows.size(), records.size());
    for (const qsizetype size :
         {qsizetype(1), qsizetype(2), std::numeric_limits<qsizetype>::max()}) {
        const auto pieces = runTask(provider.encodeAll(1, 7, 0, size));
        QList<hardware::HealthUploadPiece> expected;
        for (qsizetype from = 0; from < rows.size(); from += std::min(size, rows.size())) {
            const QList<Row> slice = rows.mid(from, size);
            hardware::HealthUploadPiece piece{models::DeviceApi::encodeRecords(slice), {}};
            for (const Row& row : slice) piece.ids.append(*row.id);
            expected.append(piece);
        }
        ASSERT_EQ(pieces.size(), expected.size()) << Row::table().name << ", pieces of " << size;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].body, expected[i].body) << Row::table().name << ", piece " << i;
            EXPECT_EQ(pieces[i].ids, expected[i].ids) << Row::table().name << ", piece " << i;
        }
    }
}

TEST_F(HealthProvidersTest, PendingBodiesAreTheRowsEncodedOneByOneInPiecesWithTheirIds) {
    const qint64 most = std::numeric_limits<qint64>::max();
    const qint64 least = std::numeric_limits<qint64>::min();
    const double huge = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const QString odd = QStringLiteral("中文 \"quoted\" back\\slash\nline\ttab \x01 é 😀");

    expectPiecesAsEncodedRows<hardware::DwdBloodOxygenProvider>(
        database, *writer, {spo2(1, 1, most), spo2(1, 2, least), spo2(1, 3, 0)});
    expectPiecesAsEncodedRows<hardware::DwdTemperatureDataProvider>(
        database, *writer,
        {{1, 1, huge, -huge, tiny}, {1, 2, -0.0, 0.1, 36.6}, {1, least, 1e-300, 123456789.125, 0}});
    expectPiecesAsEncodedRows<hardware::DwdDynamicHRProvider>(
        database, *writer, {{1, 1, odd}, {1, 2, QString()}, {1, most, QStringLiteral("70,71")}});

    models::DwdDeviceSleepData bare{
        .deviceId = 1, .recordTime = 1, .arraySleepQuality = QString(), .sleepUnitLength = 0};
    models::DwdDeviceSleepData full{
        .deviceId = 1, .recordTime = 2, .arraySleepQuality = odd, .sleepUnitLength = most};
    full.goBedTime = least;
    full.fallAsleepTime = most;
    full.wakeUpTime = 0;
    full.deepSleepPartCnt = -1;
    full.sleepEfficiency = 100;
    full.sleepLatency = 0;
    full.sleepScore = most;
    full.sleepScoreOrign = least;
    full.snoreFreq = 3;
    full.validData = -huge;
    models::DwdDeviceSleepData partial = bare;
    partial.recordTime = 3;
    partial.sleepScore = 80;
    partial.validData = tiny;
    expectPiecesAsEncodedRows<hardware::DwdSleepDataProvider>(database, *writer,
                                                              {bare, full, partial});
}

TEST_F(HealthProvidersTest, UnopenedAndReadOnlyProvidersRefuseWork) {
    hardware::DwdHrvDataProvider unopened(database);
    EXPECT_THROW(runTask(unopened.queryAll(1, 7, 0)), framework::StateError);

    hardware::DwdHrvDataProvider readOnly(database, true);
    runTask(readOnly.open(hardware::HealthDatabase::kFileName));
    EXPECT_TRUE(runTask(readOnly.queryAll(1, 7, 0)).isEmpty()) << "it created its table";
    raw()->exec(
        "INSERT INTO dwd_hrv_data_v2 (userId, deviceId, recordTime, hrv, vascularAging, stress, "
        "highBloodPressure, lowBloodPressure, heartRate, createTime) VALUES (7, 1, 1, 1, 1, 1, 1, "
        "1, 1, 1)");
    EXPECT_THROW(runTask(readOnly.updateReportStatusList({1}, 1)), SQLite::Exception);
    EXPECT_EQ(QFile::permissions(file()) & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(HealthProvidersTest, OldTemperatureTableIsCopiedOnceByTheWritableProvider) {
    {
        auto db = framework::openSqliteDatabase(file(), false);
        db->exec(
            "CREATE TABLE dwd_temperature_record_v2 (id INTEGER PRIMARY KEY, userId INTEGER, "
            "deviceId INTEGER, temperature REAL, recordTime INTEGER, createTime INTEGER, "
            "reportStatus INTEGER)");
        db->exec(
            "INSERT INTO dwd_temperature_record_v2 VALUES (1, 7, 1, 36.5, 100, 5, 1), (2, 7, 1, "
            "36.1, 200, 6, 1)");
    }
    hardware::DwdTemperatureDataProvider readOnly(database, true);
    runTask(readOnly.open(hardware::HealthDatabase::kFileName));
    EXPECT_TRUE(runTask(readOnly.queryAll(1, 7, 0)).isEmpty()) << "the read-only one never copies";

    hardware::DwdTemperatureDataProvider provider(database);
    runTask(provider.open(hardware::HealthDatabase::kFileName));
    const auto copied = runTask(provider.queryAll(1, 7, 0));
    ASSERT_EQ(copied.size(), 2) << "copied rows count as not uploaded";
    EXPECT_EQ(copied[0].temperature, 36.5);
    EXPECT_EQ(copied[0].bodyTemperature, 0.0);
    EXPECT_EQ(copied[0].ambientTemperature, 0.0);
    EXPECT_EQ(copied[0].createTime, 5);

    hardware::DwdTemperatureDataProvider again(database);
    runTask(again.open(hardware::HealthDatabase::kFileName));
    EXPECT_EQ(runTask(again.queryAll(1, 7, 0)).size(), 2) << "a later start copies nothing";
}

}  // namespace

namespace {

// Awaits one call and keeps what it answered.
QCoro::Task<> awaitCall(std::shared_ptr<hardware::HealthDatabase> database, QString* outcome) {
    try {
        auto call = database->call([] {
            QThread::msleep(50);
            return 1;
        });
        database.reset();  // the caller below holds the only other reference
        *outcome = QString::number(co_await std::move(call));
    } catch (const framework::StateError& e) {
        *outcome = QString::fromUtf8(e.what());
    }
}

}  // namespace

TEST(HealthDatabaseTest, ClosingItResumesEveryCallerStillWaitingWithAnError) {
    QTemporaryDir dir;
    auto database = std::make_shared<hardware::HealthDatabase>(dir.path());
    QString running;
    QString queued;
    awaitCall(database, &running);
    awaitCall(database, &queued);
    database.reset();  // no event loop ran: one job ran or runs, the other never started
    EXPECT_EQ(running, "the health database was closed");
    EXPECT_EQ(queued, "the health database was closed");
}
