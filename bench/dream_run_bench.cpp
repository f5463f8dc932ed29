// The dream run's two costs on the UI thread's side: synthesizing the result of 50, 100 and
// 200 Murns at their caps (200 activities, 40 files with full previews, 3 context files each),
// and persisting ten Murns' DREAM.md files and run copies through the directory service,
// beside the same number of plain atomic replacements of files of the same size.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/platform/atomic_file.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/services/dream/auto_dream_synthesizer.h"

namespace {

using models::MurnActivity;
using models::MurnActivityType;
using quintarel::AutoDreamFileSnapshot;
using quintarel::AutoDreamInput;
using quintarel::AutoDreamMurnInput;

const QDateTime kBenchSince = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);

AutoDreamInput benchInput(int murns) {
    AutoDreamInput input;
    input.runId = QStringLiteral("bench-run");
    input.since = kBenchSince;
    input.collectedAt = kBenchSince.addDays(1);
    const QString preview = QString(1'200, u'记') + QStringLiteral("...");
    for (int m = 0; m < murns; ++m) {
        AutoDreamMurnInput murn;
        murn.murnId = m + 1;
        murn.dirName = QStringLiteral("murn_%1").arg(m + 1);
        murn.name = QStringLiteral("助理 %1").arg(m + 1);
        for (int a = 0; a < 200; ++a) {
            murn.activities.append(MurnActivity(
                a % 7 == 0 ? MurnActivityType::velmicTaskCompleted
                           : MurnActivityType::homeConversation,
                QStringLiteral("患者复诊，血糖控制不佳，下一步调整胰岛素剂量 %1").arg(a),
                a % 11 == 0, {.id = qint64(m) * 1'000 + a, .timestamp = kBenchSince.addSecs(a)}));
        }
        for (int f = 0; f < 40; ++f) {
            murn.files.append({QStringLiteral("/bench/%1/notes/n%2.md").arg(m).arg(f),
                               QStringLiteral("notes/n%1.md").arg(f), kBenchSince.addSecs(f), 4'096,
                               preview});
        }
        for (const char* context :
             {"memory/MEMORY.md", "config/murn.yaml", "config/workspaces.json"}) {
            murn.contextFiles.append({QStringLiteral("/bench/%1/").arg(m) + context, context,
                                      kBenchSince, 2'048, preview});
        }
        input.murns.append(murn);
    }
    for (int f = 0; f < 60; ++f) {
        input.accountFiles.append({QStringLiteral("/bench/a%1.md").arg(f),
                                   QStringLiteral("a%1.md").arg(f), kBenchSince.addSecs(f), 1'024,
                                   preview});
    }
    return input;
}

void BM_Synthesize(benchmark::State& state) {
    const AutoDreamInput input = benchInput(int(state.range(0)));
    const quintarel::AutoDreamSynthesizer synthesizer;
    for (auto _ : state) benchmark::DoNotOptimize(synthesizer.synthesize(input));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Synthesize)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity();

// Runs a task on a local event loop; the directory service's work finishes on the pool.
void benchRun(QCoro::Task<> task) {
    bool done = false;
    QEventLoop loop;
    [](QCoro::Task<> t, bool* finished, QEventLoop* l) -> QCoro::Task<> {
        co_await std::move(t);
        *finished = true;
        l->quit();
    }(std::move(task), &done, &loop);
    if (!done) loop.exec();
}

constexpr int kPersistedMurns = 10;

void BM_PersistTenMurns(benchmark::State& state) {
    QTemporaryDir dir;
    quintarel::MurnDirectoryService directory(dir.path());
    const QString markdown = QString(6'000, u'梦');
    for (auto _ : state) {
        benchRun([](quintarel::MurnDirectoryService& d, QString text) -> QCoro::Task<> {
            for (int m = 0; m < kPersistedMurns; ++m) {
                const QString name = QStringLiteral("murn_%1").arg(m);
                QCoro::Task<> dream = d.writeMurnDream(name, text);
                co_await std::move(dream);
                QCoro::Task<> copy = d.writeDreamRunMarkdown(QStringLiteral("run__") + name, text);
                co_await std::move(copy);
            }
        }(directory, markdown));
    }
}
BENCHMARK(BM_PersistTenMurns)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainAtomicReplacements(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray bytes = QString(6'000, u'梦').toUtf8();
    for (auto _ : state) {
        for (int i = 0; i < 2 * kPersistedMurns; ++i)
            framework::writeFileAtomically(dir.filePath(QStringLiteral("f%1.md").arg(i)), bytes);
    }
}
BENCHMARK(BM_PlainAtomicReplacements)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
