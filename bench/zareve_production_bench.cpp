// The knowledge-library bench's production batches: opening a library's batches and reviews, and
// recording one searched page, which lists and decodes every batch file of the library (goals:
// at most 50 ms with 100 batch files, 250 ms with 1,000).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "agent_benches/zareve/production/zareve_production_batch_store.h"
#include "agent_benches/zareve/sources/zareve_source_review.h"
#include "drive_task.h"

namespace {

using namespace agent_benches;

using bench_support::drive;
using bench_support::driveVoid;

QString productionDigestOf(char digit) {
    return QStringLiteral("sha256:") + QString(64, QChar(digit));
}

// Batch b of a library: one page of 10 accepted sources, created on day 1 + b % 28 of a month.
ZareveProductionBatch benchBatch(int b) {
    QList<ZareveArtifactRef> refs;
    for (int s = 0; s < 10; ++s) {
        refs.append({QStringLiteral("source.pubmed-%1-%2").arg(b).arg(s), productionDigestOf('a')});
    }
    ZareveProductionBatchFields f;
    f.batchId = QStringLiteral("batch-%1").arg(b);
    f.libraryId = "kb-bench";
    f.goal = "整理高血压指南与共识";
    f.createdAt = QStringLiteral("2026-01-%1T08:00:00.000000Z").arg(1 + b % 28, 2, 10, QChar('0'));
    f.targetAccepted = 12;
    f.runs = {{"q", "pubmed", 1, 20, 10, 10, "relevant", refs, 0}};
    return ZareveProductionBatch(std::move(f));
}

// A library of 200 batch files of 10 sources each and their 2,000 review items: the listing and
// the accepted ids of a new batch, then the review listing.
void BM_LibraryOpen(benchmark::State& state) {
    QTemporaryDir root;
    FileZareveProductionBatchStore batches("kb-bench", root.path());
    FileZareveSourceReviewStore reviews("kb-bench", root.path());
    for (int b = 0; b < 200; ++b) {
        const ZareveProductionBatch batch = benchBatch(b);
        driveVoid(batches.save(batch));
        drive(reviews.ensureForBatch(batch));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(drive(batches.list()));
        benchmark::DoNotOptimize(drive(batches.acceptedSourceIds("batch-new")));
        benchmark::DoNotOptimize(drive(reviews.list()));
    }
}
BENCHMARK(BM_LibraryOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// One page recorded by the agent's record tool with N other batch files in the library: every
// page lists and decodes them all to collect the known source ids, then saves its batch. The
// time is the record's own (a fresh batch is begun outside it); "per_batch_file_us" divides it
// by the batch files.
void BM_RecordPage(benchmark::State& state) {
    QTemporaryDir root;
    FileZareveProductionBatchStore batches("kb-bench", root.path());
    const int files = int(state.range(0));
    for (int b = 0; b < files; ++b) driveVoid(batches.save(benchBatch(b)));
    ZareveProductionBatchRecorder recorder(batches);
    driveVoid(recorder.setMaxTotalPages(10));
    const ZareveProductionQueryRun run{
        "q2", "pubmed", 1, 5, 1, 4, "一条相关", {{"source.pubmed-new-1", productionDigestOf('b')}},
        0};
    double totalSeconds = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        recorder.resetForNewConversation();
        driveVoid(recorder.begin("batch-new", "增量", "kb-bench"));
        timer.start();
        benchmark::DoNotOptimize(drive(recorder.record(run, true)));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
    }
    state.counters["per_batch_file_us"] =
        totalSeconds * 1e6 / double(state.iterations()) / double(files);
}
BENCHMARK(BM_RecordPage)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
