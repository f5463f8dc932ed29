// The cached data page's "扫描本地" over 10,000 session folders under the Downloads folder:
// listing them (the worker's part), then looking each one up and registering the new ones in
// one transaction (the UI thread's part). Goal: the whole scan within 1 s. Then the recordings
// list over the registered rows.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <vector>

#include "client/features/subject/biosignal_screen.h"
#include "client/features/subject/card_grid_list.h"
#include "client/features/subject/subject_cached.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/platform/virtual_list_view.h"
#include "support/run_task.h"

namespace {

constexpr int kSubjects = 100;
constexpr int kSessionsEach = 100;

struct Downloads {
    QTemporaryDir dir;
    QString path;
    Downloads() {
        path = dir.filePath(QStringLiteral("Downloads"));
        for (int s = 0; s < kSubjects; ++s) {
            const QString subject = QStringLiteral("%1_%2_S-%1_1").arg(s + 1).arg(s + 1000);
            for (int k = 0; k < kSessionsEach; ++k) {
                const QString session = QDir(path).filePath(
                    subject + QStringLiteral("/2026121912%1").arg(k, 10, 10, QChar(u'0')));
                QDir().mkpath(session);
                QFile f(QDir(session).filePath(QStringLiteral("session.json")));
                if (f.open(QIODevice::WriteOnly)) f.write("[]");
            }
        }
    }
};

Downloads& downloads() {
    static Downloads instance;
    return instance;
}

void BM_ListSessionFolders(benchmark::State& state) {
    const QString path = downloads().path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(client::findSessionFolders(path));
    }
}
BENCHMARK(BM_ListSessionFolders)->Unit(benchmark::kMillisecond);

// The whole scan of a fresh table: list, look up 10,000 paths, insert 10,000 rows.
void BM_ScanAndRegister(benchmark::State& state) {
    const QString path = downloads().path;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir db;
        auto provider = std::make_shared<framework::LocalBiosignalProvider>(db.path());
        testing_support::runTask(provider->open());
        client::SubjectCached page(new QWidget, new QWidget, provider, nullptr, path);
        state.ResumeTiming();
        const int inserted = testing_support::runTask(page.scanFolder());
        if (inserted != kSubjects * kSessionsEach) state.SkipWithError("not every folder");
    }
}
BENCHMARK(BM_ScanAndRegister)->Unit(benchmark::kMillisecond)->Iterations(3);

// The recordings list over the 10,000 registered rows: made, laid out and painted once (goal:
// within 100 ms), and one scroll step painted (goal: p99 within 8 ms, the counter p99_ms).
struct Registered {
    QTemporaryDir db;
    std::shared_ptr<framework::LocalBiosignalProvider> provider;
    Registered() {
        provider = std::make_shared<framework::LocalBiosignalProvider>(db.path());
        testing_support::runTask(provider->open());
        client::SubjectCached page(new QWidget, new QWidget, provider, nullptr, downloads().path);
        testing_support::runTask(page.scanFolder());
    }
};

Registered& registered() {
    static Registered instance;
    return instance;
}

client::BiosignalScreen* listOver(const std::shared_ptr<framework::LocalBiosignalProvider>& p) {
    return new client::BiosignalScreen(false, true, {.provider = p});
}

// The part of the first paint that reads the 10,000 rows.
void BM_RecordingsRead(benchmark::State& state) {
    auto provider = registered().provider;
    for (auto _ : state) benchmark::DoNotOptimize(provider->listAll());
}
BENCHMARK(BM_RecordingsRead)->Unit(benchmark::kMillisecond);

void BM_RecordingsListFirstPaint(benchmark::State& state) {
    auto provider = registered().provider;
    QImage canvas(1300, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::unique_ptr<client::BiosignalScreen> list(listOver(provider));
        list->resize(canvas.size());
        list->grid()->view()->relayout();
        list->render(&canvas);
    }
}
BENCHMARK(BM_RecordingsListFirstPaint)->Unit(benchmark::kMillisecond);

void BM_RecordingsListScrollStep(benchmark::State& state) {
    std::unique_ptr<client::BiosignalScreen> list(listOver(registered().provider));
    list->resize(1300, 800);
    list->grid()->view()->relayout();
    QImage canvas(1300, 800, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = list->grid()->view()->verticalScrollBar();
    int value = 0;
    std::vector<double> steps;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        value = (value + 120) % std::max(1, bar->maximum());
        bar->setValue(value);
        list->grid()->view()->relayout();
        list->render(&canvas);
        steps.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(steps.begin(), steps.end());
    if (!steps.empty()) state.counters["p99_ms"] = steps[steps.size() * 99 / 100];
}
BENCHMARK(BM_RecordingsListScrollStep)->Unit(benchmark::kMillisecond);

}  // namespace
