// A forced health upload of 100,000 pending rows in each of the eight tables against the
// stand-in, at 0 and 50 ms of added latency per request: the eight DAOs started together as the
// ring service starts them.
//
// "upload_ms": until every DAO has finished; "temperature_ms": the temperature DAO alone (200
// pieces of 500); "max_ui_gap_ms": the longest gap between ticks of a 5 ms timer on the UI
// thread meanwhile; "sent_mb": the pending rows' request bodies; "peak_rss_mb": the process's peak;
// "start_rss_mb": the resident size as the uploads start. The stand-in runs in a child process
// (this program started with --stand-in), one per benchmark, so its parse and its records of what
// it receives stay out of the figures: the peak and the gap are the client's alone. Each run
// starts clean: freed memory goes back to the system and the peak is reset to the resident size,
// so the peak is that run's own (the generated rows included).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

#include "devserver/dev_server.h"
#include "framework/config/config.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "framework/platform/heap_tuning.h"
#include "hardware/device_config.h"
#include "hardware/sqlite/dao/health_record_writer.h"
#include "hardware/sqlite/dao/health_upload_daos.h"
#include "models/api/device_api.h"
#include "models/api/device_repository.h"
#include "process_memory.h"
#include "support/run_task.h"

namespace {

constexpr int kRows = 100'000;
constexpr qint64 kUser = 7;
constexpr qint64 kDevice = 1;

const char* const kPaths[] = {
    "/user/reportDeviceBloodOxygen", "/user/reportDeviceStaticHeart",  "/user/reportDeviceHrv",
    "/user/reportDeviceTemperature", "/user/reportDeviceStepDetail",   "/user/reportDeviceSleep",
    "/user/reportDeviceTotalStep",   "/user/reportDeviceDynamicHeart",
};

struct Setup {
    QTemporaryDir folder;
    std::shared_ptr<hardware::HealthDatabase> database;
    std::shared_ptr<hardware::DwdBloodOxygenProvider> spo2;
    std::shared_ptr<hardware::DwdStaticHRProvider> staticHr;
    std::shared_ptr<hardware::DwdHrvDataProvider> hrv;
    std::shared_ptr<hardware::DwdTemperatureDataProvider> temperature;
    std::shared_ptr<hardware::DwdDetailStepProvider> steps;
    std::shared_ptr<hardware::DwdSleepDataProvider> sleep;
    std::shared_ptr<hardware::DwdTotalStepProvider> totals;
    std::shared_ptr<hardware::DwdDynamicHRProvider> dynamicHr;
};

Setup& setup() {
    static Setup s;
    return s;
}

void quietLogs() {
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false\ndevserver.*=false"));
}

// The child's part: the stand-in on a free port, answering the eight upload paths `latency` ms
// late; it prints "<API base URL> <token>" and serves until it is ended.
int serveStandIn(int latency) {
    quietLogs();
    devserver::DevServer server;
    server.start();
    for (const char* path : kPaths) {
        server.injectFault(QLatin1String(path) + QStringLiteral("/1"),
                           {.delayMs = latency, .times = -1});
    }
    const QString token = server.database().issueToken(server.database().demoAccountId());
    std::printf("%s %s\n", qPrintable(server.apiBaseUrl()), qPrintable(token));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// A stand-in child of this program, ended with its owner.
class StandInProcess {
public:
    explicit StandInProcess(int latency) {
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _process.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--stand-in"), QString::number(latency)});
        while (!_process.canReadLine() && _process.waitForReadyRead(60'000)) {
        }
        const QList<QByteArray> words = _process.readLine().trimmed().split(' ');
        if (words.size() == 2) {
            _baseUrl = QString::fromUtf8(words[0]);
            _token = words[1];
        }
    }
    ~StandInProcess() {
        _process.terminate();
        _process.waitForFinished();
    }

    bool started() const { return !_token.isEmpty(); }
    QString baseUrl() const { return _baseUrl; }
    QByteArray token() const { return _token; }

private:
    QProcess _process;
    QString _baseUrl;
    QByteArray _token;
};

// The repository of the client, which talks to `standIn` with its token.
std::shared_ptr<models::DeviceRepository> repositoryFor(const StandInProcess& standIn) {
    framework::BaseOptions options;
    options.headers = {{"token", standIn.token()}};
    auto dio = std::make_shared<framework::DioClient>(
        std::make_shared<framework::HttpClient>(std::move(options)));
    framework::Config::baseUrl = standIn.baseUrl();
    return std::make_shared<models::DeviceRepository>(std::make_shared<models::DeviceApi>(dio));
}

template <class Provider>
std::shared_ptr<Provider> opened(Setup& s) {
    auto p = std::make_shared<Provider>(s.database);
    testing_support::runTask(p->open(hardware::HealthDatabase::kFileName));
    return p;
}

template <class Row, class Make>
void fill(hardware::HealthRecordWriter& writer, Make make) {
    QList<typename Row::UploadRecord> records;
    records.reserve(kRows);
    for (int i = 0; i < kRows; ++i) records.append(make(qint64(1'700'000'000'000) + i * 60'000LL));
    testing_support::runTask(writer.write<Row>(kUser, records), std::chrono::minutes(5));
}

void resetPending(Setup& s) {
    auto db = framework::openSqliteDatabase(s.folder.filePath(hardware::HealthDatabase::kFileName),
                                            false);
    for (const char* table :
         {"dwd_blood_oxygen_v2", "dwd_static_heart_rate_v2", "dwd_hrv_data_v2",
          "dwd_temperature_record_v3", "dwd_detail_step_record_v2", "dwd_sleep_record_v3",
          "dwd_total_step_record_v2", "dwd_dynamic_heart_rate_v2"}) {
        db->exec(std::string("UPDATE ") + table + " SET reportStatus = 0");
    }
}

// The bytes of the pending rows as the uploads encode them (the re-sent rows left out).
template <class Provider>
double pendingBytes(Provider& provider) {
    const auto rows = testing_support::runTask(provider.queryAll(kDevice, kUser, 0));
    return double(models::DeviceApi::encodeRecords(rows).size());
}

void BM_ForcedUpload(benchmark::State& state) {
    Setup& s = setup();
    const StandInProcess standIn(int(state.range(0)));
    if (!standIn.started()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    const auto repository = repositoryFor(standIn);
    hardware::DwdBloodOxygenDao spo2(s.spo2, repository);
    hardware::DwdStaticHRDao staticHr(s.staticHr, repository);
    hardware::DwdHrvDao hrv(s.hrv, repository);
    hardware::DwdTemperatureDao temperature(s.temperature, repository);
    hardware::DwdDetailStepDao steps(s.steps, repository);
    hardware::DwdSleepDao sleep(s.sleep, repository);
    hardware::DwdTotalStepDao totals(s.totals, repository);
    hardware::DwdDynamicHrDao dynamicHr(s.dynamicHr, repository);
    qint64 worstGap = 0;
    double totalMs = 0;
    double temperatureMs = 0;
    double sentBytes = 0;
    long startRss = 0;
    long peakRss = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPending(s);
        sentBytes += pendingBytes(*s.spo2) + pendingBytes(*s.staticHr) + pendingBytes(*s.hrv) +
                     pendingBytes(*s.temperature) + pendingBytes(*s.steps) +
                     pendingBytes(*s.sleep) + pendingBytes(*s.totals) + pendingBytes(*s.dynamicHr);
        bench_support::resetPeakResident();
        startRss = std::max(startRss, bench_support::residentKiB() / 1024);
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
        int done = 0;
        qint64 temperatureDone = 0;
        auto run = [&](auto& dao, bool isTemperature) -> QCoro::Task<> {
            auto report = dao.report(kDevice, kUser, true);
            co_await std::move(report);
            if (isTemperature) temperatureDone = clock.elapsed();
            ++done;
        };
        std::vector<QCoro::Task<>> runs8;
        runs8.push_back(run(spo2, false));
        runs8.push_back(run(staticHr, false));
        runs8.push_back(run(hrv, false));
        runs8.push_back(run(temperature, true));
        runs8.push_back(run(steps, false));
        runs8.push_back(run(sleep, false));
        runs8.push_back(run(totals, false));
        runs8.push_back(run(dynamicHr, false));
        while (done < 8) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        totalMs += double(clock.elapsed());
        temperatureMs += double(temperatureDone);
        worstGap = std::max(worstGap, longest);
        peakRss = std::max(peakRss, bench_support::peakResidentKiB() / 1024);
        ++runs;
    }
    state.counters["upload_ms"] = totalMs / std::max(runs, 1);
    state.counters["temperature_ms"] = temperatureMs / std::max(runs, 1);
    state.counters["max_ui_gap_ms"] = double(worstGap);
    state.counters["sent_mb"] = sentBytes / std::max(runs, 1) / 1e6;
    state.counters["peak_rss_mb"] = double(peakRss);
    state.counters["start_rss_mb"] = double(startRss);
}
BENCHMARK(BM_ForcedUpload)
    ->Arg(0)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--stand-in") == 0)
        return serveStandIn(std::atoi(argv[2]));
    quietLogs();
    hardware::DeviceConfig::daoMode = hardware::DaoMode::writeOnly;
    Setup& s = setup();
    s.database = std::make_shared<hardware::HealthDatabase>(s.folder.path());
    s.spo2 = opened<hardware::DwdBloodOxygenProvider>(s);
    s.staticHr = opened<hardware::DwdStaticHRProvider>(s);
    s.hrv = opened<hardware::DwdHrvDataProvider>(s);
    s.temperature = opened<hardware::DwdTemperatureDataProvider>(s);
    s.steps = opened<hardware::DwdDetailStepProvider>(s);
    s.sleep = opened<hardware::DwdSleepDataProvider>(s);
    s.totals = opened<hardware::DwdTotalStepProvider>(s);
    s.dynamicHr = opened<hardware::DwdDynamicHRProvider>(s);
    hardware::HealthRecordWriter writer(s.database);
    using namespace hardware;
    fill<DwdBloodOxygen>(writer, [](qint64 t) {
        return models::DwdDeviceSpo2Data{kDevice, t, 97};
    });
    fill<DwdStaticHRData>(writer, [](qint64 t) {
        return models::DwdDeviceStaticHeartData{kDevice, t, 72};
    });
    fill<DwdHrvData>(writer, [](qint64 t) {
        return models::DwdDeviceHrvData{kDevice, t, 45, 30, 20, 120, 80, 70};
    });
    fill<DwdTemperatureData>(writer, [](qint64 t) {
        return models::DwdDeviceTemperatureData{kDevice, t, 36.5, 36.9, 22.0};
    });
    fill<DwdDetailStepData>(writer, [](qint64 t) {
        return models::DwdDeviceDetailStepData{kDevice, t,   120,
                                               5.5,     0.1, "12,12,12,12,12,12,12,12,12,12"};
    });
    fill<DwdSleepData>(writer, [](qint64 t) {
        models::DwdDeviceSleepData d{kDevice, t, "1,2,2,3,2,1,5,2,2,3", 1};
        d.sleepScore = 80;
        return d;
    });
    fill<DwdTotalStepData>(writer, [](qint64 t) {
        return models::DwdDeviceTotalStepData{kDevice, t, 8000, 320.5, 5.6, 10000, 45};
    });
    fill<DwdDynamicHRData>(writer, [](qint64 t) {
        return models::DwdDeviceDynamicHeartData{kDevice, t,
                                                 "70,71,72,73,74,75,76,77,78,79,80,81,82,83,84"};
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
