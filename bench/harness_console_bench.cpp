// The harness console against the in-process stand-in (on its own thread, seeded with the
// console's demo data): the global overview's first rows and all nine product-layer pairs
// (goals 150 ms and 1 s), and the wall time of a full language clone over the seeded data.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>
#include <memory>

#include "devserver/dev_server.h"
#include "devserver/endpoints/harness_endpoints.h"
#include "framework/config/config.h"
#include "framework/data/network/dio_client.h"
#include "models/api/harness_api.h"
#include "velmora/widgets/harness/harness_clone_language.h"
#include "velmora/widgets/harness/harness_settings_panel_state.h"

namespace {

struct ConsoleSetup {
    QThread serverThread;
    QObject* serverContext = nullptr;
    std::unique_ptr<devserver::DevServer> server;
    std::shared_ptr<models::HarnessApi> api;
};

ConsoleSetup& consoleSetup() {
    static ConsoleSetup s;
    return s;
}

void runUntil(const bool& finished) {
    while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_GlobalOverview(benchmark::State& state) {
    ConsoleSetup& s = consoleSetup();
    double firstMs = 0;
    double allMs = 0;
    for (auto _ : state) {
        velmora::HarnessSettingsPanelState console(s.api, 1, 9);
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&console, &velmora::HarnessSettingsPanelState::overviewChanged, &console,
                         [&] {
                             if (console.overviewPairsLoaded() == 1) {
                                 firstMs = double(clock.nsecsElapsed()) / 1e6;
                             }
                         });
        bool finished = false;
        auto run = [&]() -> QCoro::Task<> {
            QCoro::Task<> load = console.loadGlobalOverviewData();
            co_await std::move(load);
            finished = true;
        };
        QCoro::Task<> task = run();
        runUntil(finished);
        allMs = double(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["first_rows_ms"] = firstMs;
    state.counters["all_pairs_ms"] = allMs;
}
BENCHMARK(BM_GlobalOverview)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_CloneLanguage(benchmark::State& state) {
    ConsoleSetup& s = consoleSetup();
    const bool dryRun = state.range(0) == 1;
    int written = 0;
    for (auto _ : state) {
        bool finished = false;
        auto run = [&]() -> QCoro::Task<> {
            QCoro::Task<velmora::CloneLanguageResult> clone = velmora::executeCloneLanguage(
                s.api, 9, 3,
                {.dryRun = dryRun,
                 .onProgressChanged = [](const velmora::CloneLanguageProgress&) {}});
            const velmora::CloneLanguageResult result = co_await std::move(clone);
            written = result.policiesCloned + result.releaseDraftsCreated;
            finished = true;
        };
        QCoro::Task<> task = run();
        runUntil(finished);
    }
    state.counters["written"] = written;
}
BENCHMARK(BM_CloneLanguage)
    ->ArgName("dry_run")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false\ndevserver.*=false"));
    ConsoleSetup& s = consoleSetup();
    s.serverContext = new QObject;
    s.serverContext->moveToThread(&s.serverThread);
    s.serverThread.start();
    QString token;
    QMetaObject::invokeMethod(
        s.serverContext,
        [&] {
            s.server = std::make_unique<devserver::DevServer>();
            s.server->start();
            devserver::seedHarnessConsole(*s.server);
            auto& db = s.server->database();
            token = db.issueToken(db.accountByPhone(s.server->settings().adminPhone)->id);
        },
        Qt::BlockingQueuedConnection);
    framework::BaseOptions options;
    options.headers = {{"token", token.toUtf8()}};
    s.api = std::make_shared<models::HarnessApi>(std::make_shared<framework::DioClient>(
        std::make_shared<framework::HttpClient>(std::move(options))));
    framework::Config::baseUrl = s.server->apiBaseUrl();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    s.api.reset();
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
