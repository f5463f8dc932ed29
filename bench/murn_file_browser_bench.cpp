// The Murn file browser over a folder of 10,000 files and 200 folders of a few entries each:
// the floor, a plain std::filesystem listing with one status per entry plus an emptiness probe
// of each folder; the browser's own listing; and the browser from _loadEntries to its rows shown,
// with the largest gap of a 1 ms probe timer on the UI thread ("max_gap_ms").
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>

#include "quintarel/widgets/file/murn_file_browser.h"
#include "quintarel/widgets/file/murn_folder_listing.h"

namespace {

struct BrowserBenchTree {
    QTemporaryDir scratch;
    QString root;

    BrowserBenchTree() {
        root = scratch.filePath(QStringLiteral("tree"));
        QDir().mkpath(root);
        for (int i = 0; i < 10000; ++i) {
            QFile file(root + QStringLiteral("/file_%1.txt").arg(i, 5, 10, QChar(u'0')));
            if (file.open(QIODevice::WriteOnly)) file.write("x");
        }
        for (int d = 0; d < 200; ++d) {
            const QString folder = root + QStringLiteral("/dir_%1").arg(d, 3, 10, QChar(u'0'));
            QDir().mkpath(folder);
            for (int i = 0; i < 3; ++i) {
                QFile file(folder + QStringLiteral("/n%1.md").arg(i));
                if (file.open(QIODevice::WriteOnly)) file.write("# n");
            }
        }
    }
};

BrowserBenchTree& browserBenchTree() {
    static BrowserBenchTree tree;
    return tree;
}

void BM_PlainListingWithProbes(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path root = browserBenchTree().root.toStdString();
    for (auto _ : state) {
        std::vector<fs::path> dirs;
        size_t entries = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(root)) {
            const fs::file_status status = e.symlink_status();
            ++entries;
            if (fs::is_directory(status)) dirs.push_back(e.path());
        }
        size_t empty = 0;
        for (const fs::path& dir : dirs) empty += fs::is_empty(dir);
        benchmark::DoNotOptimize(entries + empty);
    }
}
BENCHMARK(BM_PlainListingWithProbes)->Unit(benchmark::kMillisecond);

void BM_MurnFolderListing(benchmark::State& state) {
    const QString root = browserBenchTree().root;
    for (auto _ : state) {
        const quintarel::MurnFolderListing listing = quintarel::MurnFolderListing::list(root);
        benchmark::DoNotOptimize(listing.entries.size());
    }
}
BENCHMARK(BM_MurnFolderListing)->Unit(benchmark::kMillisecond);

void BM_BrowserFirstRows(benchmark::State& state) {
    const QString root = browserBenchTree().root;
    double maxGap = 0;
    for (auto _ : state) {
        quintarel::MurnFileBrowserOptions options;
        options.rootPath = root;
        options.title = QStringLiteral("主工作区");
        options.initiallyExpanded = false;
        quintarel::MurnFileBrowser browser(options);
        browser.resize(400, 800);
        browser.show();
        QEventLoop loop;
        QObject::connect(&browser, &quintarel::MurnFileBrowser::listingApplied, &loop,
                         &QEventLoop::quit);
        QElapsedTimer clock;
        qint64 last = 0;
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            maxGap = std::max(maxGap, double(now - last) / 1e6);
            last = now;
        });
        clock.start();
        probe.start();
        browser._toggleExpanded();
        loop.exec();
        QApplication::processEvents();
        probe.stop();
        benchmark::DoNotOptimize(browser.entries()->size());
    }
    state.counters["max_gap_ms"] = maxGap;
}
BENCHMARK(BM_BrowserFirstRows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
