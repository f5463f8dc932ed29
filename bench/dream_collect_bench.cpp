// The dream input collection over the synthetic account tree of bench/make_dream_tree.py (give
// its folder in DREAM_TREE; the benchmark makes it below the temporary folder when unset): a
// collection where nothing changed, beside the floor a user could hope for, a plain pruned
// std::filesystem walk of the same tree with one status call per file; and a full run over the
// whole tree with the largest gap of a 1 ms probe timer on the UI thread ("max_gap_ms"). The run
// writes its dream folder into the tree, which every collection prunes.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>

#include "framework/data/sqlite/sqlite_database.h"
#include "models/murn/murn_profile.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/services/dream/auto_dream_engine.h"
#include "quintarel/services/dream/auto_dream_event.h"
#include "quintarel/services/dream/auto_dream_input_collector.h"
#include "quintarel/services/dream/auto_dream_meta_queue.h"
#include "quintarel/services/dream/auto_dream_repository.h"
#include "quintarel/services/dream/auto_dream_synthesizer.h"
#include "quintarel/stores/murn_store.h"
#include "support/executable_paths.h"
#include "velmora/data/storage/account_database.h"

namespace {

// The instant after every file of the tree: nothing is newer.
const QDateTime kCollectBenchSince = QDateTime::fromSecsSinceEpoch(1'767'225'600);

struct CollectBench {
    QTemporaryDir scratch;
    QString tree;
    std::shared_ptr<velmora::AccountDatabase> db;
    std::shared_ptr<quintarel::MurnDirectoryService> directory;
    std::shared_ptr<quintarel::MurnStore> store;
    std::shared_ptr<quintarel::AutoDreamRepository> repository;
    std::shared_ptr<quintarel::AutoDreamInputCollector> collector;

    CollectBench() {
        tree = qEnvironmentVariable("DREAM_TREE");
        if (tree.isEmpty()) {
            tree = scratch.filePath(QStringLiteral("tree"));
            QProcess::execute(testing_support::besideExecutable(BENCH_DIR "/make_dream_tree.py"),
                              {tree});
        }
        const QString file = scratch.filePath(QStringLiteral("account.db"));
        db = std::make_shared<velmora::AccountDatabase>(framework::openSqliteDatabase(file, false),
                                                        file);
        quintarel::MurnDbMigration::run(*db);
        directory = std::make_shared<quintarel::MurnDirectoryService>(tree);
        store = std::make_shared<quintarel::MurnStore>(
            directory, std::make_shared<quintarel::MurnRepository>(db), nullptr);
        for (int m = 1; m <= 10; ++m) {
            models::MurnProfile profile;
            profile.id = m;
            profile.name = QStringLiteral("助理 %1").arg(m);
            profile.dir = QStringLiteral("murn_%1").arg(m);
            store->upsertMurnProfile(profile);
        }
        repository = std::make_shared<quintarel::AutoDreamRepository>(db);
        collector =
            std::make_shared<quintarel::AutoDreamInputCollector>(store, directory, repository);
    }
};

CollectBench& collectBench() {
    static CollectBench bench;
    return bench;
}

quintarel::AutoDreamInput collectNow(quintarel::AutoDreamInputCollector& collector) {
    std::optional<quintarel::AutoDreamInput> input;
    QEventLoop loop;
    [](quintarel::AutoDreamInputCollector& c, std::optional<quintarel::AutoDreamInput>* out,
       QEventLoop* l) -> QCoro::Task<> {
        QCoro::Task<quintarel::AutoDreamInput> collecting =
            c.collect(QStringLiteral("bench"), kCollectBenchSince);
        out->emplace(co_await std::move(collecting));
        l->quit();
    }(collector, &input, &loop);
    if (!input) loop.exec();
    return std::move(*input);
}

void BM_CollectNothingChanged(benchmark::State& state) {
    CollectBench& b = collectBench();
    for (auto _ : state) {
        const quintarel::AutoDreamInput input = collectNow(*b.collector);
        if (input.totalChangedFiles() != 0) state.SkipWithError("files counted as changed");
    }
}
BENCHMARK(BM_CollectNothingChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same folders pruned: the account level without murns/ and dream/, then each Murn; one
// status call per file.
qint64 plainPrunedWalk(const std::filesystem::path& root, bool accountLevel) {
    namespace fs = std::filesystem;
    qint64 files = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            const bool top = it.depth() == 0;
            if (name == ".git" || name == "dream" || name == "plugins" || name == "skills" ||
                name == "build" || (accountLevel && top && name == "murns"))
                it.disable_recursion_pending();
            continue;
        }
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) ++files;
    }
    return files;
}

void BM_PlainPrunedWalk(benchmark::State& state) {
    CollectBench& b = collectBench();
    const std::filesystem::path root = b.tree.toStdString();
    for (auto _ : state) {
        qint64 files = plainPrunedWalk(root, true);
        for (int m = 1; m <= 10; ++m)
            files += plainPrunedWalk(root / "murns" / ("murn_" + std::to_string(m)), false);
        benchmark::DoNotOptimize(files);
    }
}
BENCHMARK(BM_PlainPrunedWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullRunProbeGap(benchmark::State& state) {
    CollectBench& b = collectBench();
    double maxGapMs = 0;
    for (auto _ : state) {
        // A fresh meta each time: every run collects from the epoch, the whole tree's caps.
        QFile::remove(b.directory->dreamMetaPath());
        const auto engine = std::make_shared<quintarel::AutoDreamEngine>(
            b.repository, b.directory, b.collector,
            std::make_shared<quintarel::AutoDreamSynthesizer>(),
            std::make_shared<quintarel::AutoDreamEventStream>(),
            std::make_shared<quintarel::AutoDreamMetaQueue>(b.directory));
        QElapsedTimer sinceProbe;
        sinceProbe.start();
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            maxGapMs = std::max(maxGapMs, double(sinceProbe.nsecsElapsed()) / 1e6);
            sinceProbe.restart();
        });
        probe.start(1);
        bool done = false;
        QEventLoop loop;
        [](std::shared_ptr<quintarel::AutoDreamEngine> e, bool* finished,
           QEventLoop* l) -> QCoro::Task<> {
            QCoro::Task<std::optional<quintarel::AutoDreamResult>> running = e->run(true);
            co_await std::move(running);
            *finished = true;
            l->quit();
        }(engine, &done, &loop);
        if (!done) loop.exec();
    }
    state.counters["max_gap_ms"] = maxGapMs;
}
BENCHMARK(BM_FullRunProbeGap)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
