// The export's patient profiles: 500 profile pairs against the in-process stand-in at 50 ms of
// added latency per request, four requests in flight (as the export sends them) beside one at
// a time. The stand-in runs on a thread of its own.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>
#include <memory>

#include "client/data/export/export_api_service.h"
#include "devserver/dev_database.h"
#include "devserver/dev_server.h"
#include "framework/config/config.h"
#include "framework/data/network/dio_client.h"
#include "models/api/export_api.h"
#include "models/api/mirror_api.h"
#include "support/run_task.h"

namespace {

constexpr int kPairs = 500;
constexpr int kLatencyMs = 50;

struct Setup {
    QThread serverThread;
    QObject* serverContext = nullptr;
    std::unique_ptr<devserver::DevServer> server;
    std::shared_ptr<framework::DioClient> dio;
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_PatientProfiles(benchmark::State& state) {
    Setup& s = setup();
    client::ExportApiService service(std::make_shared<models::ExportApi>(s.dio),
                                     std::make_shared<models::MirrorApi>(s.dio),
                                     int(state.range(0)));
    QList<models::PatientIndexNoPair> pairs;
    const char* const known[] = {"C101", "C102", "C103"};
    for (int i = 0; i < kPairs; ++i) pairs.append({QString(), QString::fromUtf8(known[i % 3])});
    qint64 profiles = 0;
    for (auto _ : state) {
        profiles = testing_support::runTask(service.fetchBatchPatientProfiles(pairs),
                                            std::chrono::minutes(2))
                       .loadedPairs;
    }
    state.counters["profiles"] = double(profiles);
}
BENCHMARK(BM_PatientProfiles)
    ->Arg(client::ExportApiService::kProfilesInFlight)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false\ndevserver.*=false"));
    Setup& s = setup();
    s.serverContext = new QObject;
    s.serverContext->moveToThread(&s.serverThread);
    s.serverThread.start();
    QString token;
    QMetaObject::invokeMethod(
        s.serverContext,
        [&] {
            s.server = std::make_unique<devserver::DevServer>();
            s.server->start();
            token = s.server->database().issueToken(s.server->database().demoAccountId());
            s.server->injectFault(QStringLiteral("/workbench/queryOraPatientProfileSimple"),
                                  {.delayMs = kLatencyMs, .times = -1});
        },
        Qt::BlockingQueuedConnection);
    framework::BaseOptions options;
    options.headers = {{"token", token.toUtf8()}};
    s.dio = std::make_shared<framework::DioClient>(
        std::make_shared<framework::HttpClient>(std::move(options)));
    framework::Config::baseUrl = s.server->apiBaseUrl();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QMetaObject::invokeMethod(
        s.serverContext,
        [&] {
            s.server.reset();
            delete s.serverContext;
        },
        Qt::BlockingQueuedConnection);
    s.serverThread.quit();
    s.serverThread.wait();
    return 0;
}
