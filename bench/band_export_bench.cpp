// One band export pass with upload to the in-process object store: 1,000,000 PPG rows over two
// days, and a day each of EDA, ACC and activity intensity (86,400 rows each).
//
// "pass_ms": the four kinds one after another, as the band service runs them;
// "max_ui_gap_ms": the longest gap between ticks of a 5 ms timer on the UI thread meanwhile. The
// stand-in runs on a thread of its own.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <memory>

#include "devserver/dev_server.h"
#include "framework/config/config.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "framework/platform/heap_tuning.h"
#include "hardware/device_config.h"
#include "hardware/sqlite/dao/dwd_2318_data_dao.h"
#include "models/api/device_api.h"
#include "support/run_task.h"

namespace {

constexpr qint64 kUser = 7;
constexpr qint64 kDevice = 1;
constexpr qint64 kStart = 1'704'153'600'000;  // 2024-01-02 00:00 UTC

struct Setup {
    QTemporaryDir folder;
    QThread serverThread;
    QObject* serverContext = nullptr;
    std::unique_ptr<devserver::DevServer> server;
    std::shared_ptr<hardware::HealthDatabase> database;
    std::unique_ptr<hardware::Dwd2318DataDao> dao;
};

Setup& setup() {
    static Setup s;
    return s;
}

template <class Job>
void onServer(Job job) {
    QMetaObject::invokeMethod(setup().serverContext, job, Qt::BlockingQueuedConnection);
}

template <class Provider>
std::shared_ptr<Provider> opened(Setup& s) {
    auto p = std::make_shared<Provider>(s.database);
    testing_support::runTask(p->open(hardware::HealthDatabase::kFileName));
    return p;
}

void fill(SQLite::Database& db, const char* sql, int rows, qint64 stepMs) {
    SQLite::Transaction transaction(db);
    SQLite::Statement s(db, sql);
    for (int i = 0; i < rows; ++i) {
        s.reset();
        s.bind(1, static_cast<int64_t>(i));
        s.bind(2, static_cast<int64_t>(kStart + i * stepMs));
        s.exec();
    }
    transaction.commit();
}

void BM_BandPass(benchmark::State& state) {
    Setup& s = setup();
    qint64 worstGap = 0;
    double totalMs = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto db = framework::openSqliteDatabase(
                s.folder.filePath(hardware::HealthDatabase::kFileName), false);
            for (const char* table : {"dwd_2318_ppg_v1", "dwd_2318_eda_v1", "dwd_2318_acc_v1",
                                      "dwd_2318_activity_intensity_v1"}) {
                db->exec(std::string("UPDATE ") + table + " SET reportStatus = 0");
            }
        }
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        ticker.start();
        const auto pass = [&]() -> QCoro::Task<> {
            for (const auto code : {hardware::BleRcRingSdkCode::getPPGRecordCode,
                                    hardware::BleRcRingSdkCode::getEDARecordCode,
                                    hardware::BleRcRingSdkCode::getACCRecodeCode,
                                    hardware::BleRcRingSdkCode::getActivityIntensityRecordCode}) {
                auto kind = s.dao->queryAndWriteToFile(code, kUser, kDevice, "demo", 0, true);
                co_await std::move(kind);
            }
        };
        testing_support::runTask(pass(), std::chrono::minutes(5));
        totalMs += double(clock.elapsed());
        worstGap = std::max(worstGap, std::max(longest, clock.elapsed() - last));
        ++runs;
    }
    state.counters["pass_ms"] = totalMs / std::max(runs, 1);
    state.counters["max_ui_gap_ms"] = double(worstGap);
}
BENCHMARK(BM_BandPass)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false\ndevserver.*=false"));
    qputenv("TZ", "UTC");
    hardware::DeviceConfig::daoMode = hardware::DaoMode::writeOnly;
    framework::Config::connectivityResult = framework::ConnectivityKind::ethernet;
    Setup& s = setup();
    s.serverContext = new QObject;
    s.serverContext->moveToThread(&s.serverThread);
    s.serverThread.start();
    QString token;
    onServer([&] {
        s.server = std::make_unique<devserver::DevServer>();
        s.server->start();
        token = s.server->database().issueToken(s.server->database().demoAccountId());
    });
    framework::BaseOptions options;
    options.headers = {{"token", token.toUtf8()}};
    auto dio = std::make_shared<framework::DioClient>(
        std::make_shared<framework::HttpClient>(std::move(options)));
    framework::Config::baseUrl = s.server->apiBaseUrl();
    s.database = std::make_shared<hardware::HealthDatabase>(s.folder.path());
    const QString storeUrl = s.server->objectStoreUrl();
    s.dao = std::make_unique<hardware::Dwd2318DataDao>(
        opened<hardware::Dwd2318PPGProvider>(s), opened<hardware::Dwd2318EDAProvider>(s),
        opened<hardware::Dwd2318ACCProvider>(s),
        opened<hardware::Dwd2318ActivityIntensityProvider>(s),
        std::make_shared<models::DeviceApi>(dio), [] { return QStringLiteral("demo"); },
        s.folder.filePath("documents"),
        [storeUrl](framework::ObjectStorageClient::CredentialGetter g) {
            return framework::ObjectStorageClient(storeUrl, "band", std::move(g));
        });
    {
        auto db = framework::openSqliteDatabase(
            s.folder.filePath(hardware::HealthDatabase::kFileName), false);
        fill(*db,
             "INSERT INTO dwd_2318_ppg_v1 (userId, deviceId, dataId, ppgId, allDataId, ppgData, "
             "recordTime, createTime) VALUES (7, 1, ?1, 1, 1, 5000, ?2, ?2)",
             1'000'000, 160);
        for (const char* sql :
             {"INSERT INTO dwd_2318_eda_v1 (userId, deviceId, dataId, edaId, allDataId, edaReal0, "
              "edaImg0, edaReal1, edaImg1, resistance, recordTime, createTime) VALUES (7, 1, ?1, "
              "1, 1, 10, 11, 12, 13, 500, ?2, ?2)",
              "INSERT INTO dwd_2318_acc_v1 (userId, deviceId, dataId, x, y, z, recordTime, "
              "createTime) VALUES (7, 1, ?1, 1, 2, 3, ?2, ?2)",
              "INSERT INTO dwd_2318_activity_intensity_v1 (userId, deviceId, dataId, "
              "activityIntensityData, recordTime, createTime) VALUES (7, 1, ?1, 3, ?2, ?2)"}) {
            fill(*db, sql, 86'400, 1000);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    s.dao.reset();
    onServer([&] {
        s.server.reset();
        delete s.serverContext;
    });
    s.serverThread.quit();
    s.serverThread.wait();
    return 0;
}
