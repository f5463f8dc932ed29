// The harness console against the in-process stand-in (on its own thread, seeded with the
// console's demo data): the global overview's first rows and all nine product-layer pairs
// (goals 150 ms and 1 s), the wall time of a full language clone over the seeded data, and the
// published-release tab over 20,000 records: the load's wall time, a search keystroke (goal
// 16 ms) and the table's scroll frames (goal p99 8 ms); the package tab's grouping of three
// kinds of 200 versions (goal 2 ms per reload).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QTableView>
#include <QThread>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "devserver/dev_server.h"
#include "devserver/endpoints/harness_endpoints.h"
#include "devserver/envelope.h"
#include "framework/config/config.h"
#include "framework/data/network/dio_client.h"
#include "framework/platform/heap_tuning.h"
#include "models/api/harness_api.h"
#include "velmora/widgets/harness/harness_clone_language.h"
#include "velmora/widgets/harness/harness_settings_panel_state.h"
#include "velmora/widgets/harness/widgets/harness_manifest_release_table_tab.h"
#include "velmora/widgets/harness/widgets/harness_package_registry_tab.h"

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

// 100 pages of 200 varied published records, as a large release table answers.
framework::Json benchReleasePage(const framework::Json& body) {
    const qint64 pageNo = body.value("pageNo", 1);
    framework::Json items = framework::Json::array();
    const char* layers[] = {"velmora", "dravonis", "quintarel"};
    const char* channels[] = {"stable", "canary", "beta"};
    for (int i = 0; pageNo <= 100 && i < 200; ++i) {
        const qint64 id = (pageNo - 1) * 200 + i + 1;
        items.push_back({{"id", id},
                         {"manifestVersion", "2026.01." + std::to_string(id)},
                         {"product", 1 + id % 3},
                         {"merchant", "m" + std::to_string(id % 17)},
                         {"layer", layers[id % 3]},
                         {"clientPlatform", id % 2 ? "desktop" : "mobile"},
                         {"executionProfile", id % 5 ? "full" : "lite"},
                         {"languageType", 1 + id % 9},
                         {"releaseChannel", channels[id % 3]},
                         {"status", 2},
                         {"createdAt", 1767225600 + id},
                         {"updatedAt", 1767225600 + id * 7 % 20000}});
    }
    return framework::Json{{"records", items}, {"total", 20000}};
}

using ReleasePage = models::HarnessPagedResponse<models::HarnessManifestRelease>;

ReleasePage loadAllReleases() {
    velmora::HarnessSettingsPanelState console(consoleSetup().api, 1, 9);
    bool finished = false;
    auto run = [&]() -> QCoro::Task<> {
        QCoro::Task<> load = console.loadAllReleaseData();
        co_await std::move(load);
        finished = true;
    };
    QCoro::Task<> task = run();
    runUntil(finished);
    return *console.manifestReleasePage();
}

const ReleasePage& benchReleases() {
    static const ReleasePage page = loadAllReleases();
    return page;
}

void BM_AllReleasesLoad(benchmark::State& state) {
    qsizetype loaded = 0;
    for (auto _ : state) loaded = loadAllReleases().items.size();
    state.counters["records"] = double(loaded);
}
BENCHMARK(BM_AllReleasesLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One keystroke of a search over 20,000 records: filter, sort and the shown view's reset.
void BM_ReleaseSearchKeystroke(benchmark::State& state) {
    velmora::HarnessManifestReleaseTableTab tab({});
    tab.resize(1280, 700);
    tab.show();
    tab.setPage(benchReleases());
    auto* search = tab.findChild<QLineEdit*>(QStringLiteral("manifestReleaseSearch"));
    const QString typed = QStringLiteral("2026.01.1");
    int at = 0;
    for (auto _ : state) {
        search->setText(typed.left(at % typed.size() + 1));
        ++at;
    }
    state.counters["shown"] = double(tab.index().rows().size());
}
BENCHMARK(BM_ReleaseSearchKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

// The table over 20,000 records scrolled by one row height a frame, each frame painted.
void BM_ReleaseTableScroll(benchmark::State& state) {
    velmora::HarnessManifestReleaseTableTab tab({});
    tab.resize(1280, 700);
    tab.show();
    tab.setPage(benchReleases());
    QTableView* table = tab.table();
    QScrollBar* bar = table->verticalScrollBar();
    std::vector<double> frames;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        bar->setValue((bar->value() + 1) % (bar->maximum() + 1));
        // Rendered into a picture: the offscreen platform skips a repaint of an unexposed window.
        benchmark::DoNotOptimize(table->viewport()->grab());
        frames.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    if (!tab.showsTable()) state.SkipWithError("the table is not shown");
    std::sort(frames.begin(), frames.end());
    state.counters["p99_frame_ms"] = frames.empty() ? 0 : frames[frames.size() * 99 / 100];
}
BENCHMARK(BM_ReleaseTableScroll)->Unit(benchmark::kMillisecond)->Iterations(500)->UseRealTime();

// One reload's grouping: 200 versions of each kind over 40 package ids, unsorted.
void BM_PackageGrouping(benchmark::State& state) {
    std::array<QList<velmora::HarnessPackageRecord>, 3> kinds;
    for (int i = 0; i < 200; ++i) {
        const QString id = QStringLiteral("pkg-%1").arg((i * 7919) % 40);
        const QString version = QStringLiteral("1.%1.0").arg(i);
        models::HarnessPluginPackage plugin;
        plugin.pluginId = id;
        plugin.version = version;
        models::HarnessSkillPackage skill;
        skill.skillId = id;
        skill.version = version;
        models::HarnessScenarioPackage scenario;
        scenario.scenarioId = id;
        scenario.version = version;
        kinds[0].append(plugin);
        kinds[1].append(skill);
        kinds[2].append(scenario);
    }
    for (auto _ : state) {
        for (const auto& records : kinds) {
            benchmark::DoNotOptimize(velmora::groupPackageVersions(records));
        }
    }
}
BENCHMARK(BM_PackageGrouping)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
            s.server->addEndpoint(QStringLiteral("/workbench/queryHarnessManifestReleases"),
                                  [](const devserver::DevRequest& r) {
                                      return devserver::ok(benchReleasePage(r.body));
                                  });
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
