// The dataset import worker's run over generated files of mixed JSONL rows (10 and 100 MB), a
// 100 MB JSON array and a 100 MB JSONL file with a bad line at 10 % (the fallbacks), run
// synchronously on the benchmark thread; lines reports how many progress messages went out, and
// peak_rss_mb the process's peak resident size (run one case at a time to read it per case).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "agent/dataset/scripts/dataset_import_worker.h"
#include "process_memory.h"

namespace {

const QByteArray kLines[] = {
    R"({"instruction": "头痛怎么办？请给出建议。", "input": "", "output": "多休息，规律作息，必要时就医。"})",
    R"({"conversations": [{"from": "human", "value": "最近睡不好"}, {"from": "gpt", "value": "建议记录睡眠日记"}]})",
    R"({"messages": [{"role": "user", "content": "失眠两周"}, {"role": "assistant", "content": "请减少咖啡因"}]})",
    R"({"text": "睡眠卫生是指有助于获得良好睡眠的一系列习惯与环境因素。"})",
};

// Kinds: 0 JSONL, 1 JSON array, 2 JSONL with a bad line at 10 %.
QString writeFile(const QTemporaryDir& dir, qint64 megabytes, int kind) {
    const QString path = dir.filePath(QStringLiteral("rows_%1_%2.jsonl").arg(megabytes).arg(kind));
    if (QFile::exists(path)) return path;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const qint64 target = megabytes << 20;
    qint64 written = 0;
    bool badWritten = false;
    if (kind == 1) written += file.write("[\n");
    for (int i = 0; written < target; ++i) {
        QByteArray line = kLines[i % 4];
        if (kind == 2 && !badWritten && written > target / 10) {
            line = "not json";
            badWritten = true;
        }
        written += file.write(line);
        written += file.write(kind == 1 ? ",\n" : "\n");
    }
    if (kind == 1) file.write(R"({"text": "end"}])");
    return path;
}

void BM_Import(benchmark::State& state) {
    static QTemporaryDir dir;
    const QString path = writeFile(dir, state.range(0), static_cast<int>(state.range(1)));
    qint64 lines = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        agent::DatasetImportWorker worker(path, {QStringLiteral("kb"), QStringLiteral("m"), 1});
        QObject::connect(&worker, &agent::DatasetImportWorker::line, [&](qint64) { ++lines; });
        QObject::connect(&worker, &agent::DatasetImportWorker::rows,
                         [&](std::shared_ptr<const models::DatasetRows> r) { rows = r->size(); });
        worker.run();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["progress_messages"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
    state.counters["peak_rss_mb"] = static_cast<double>(bench_support::peakResidentKiB()) / 1024;
}
BENCHMARK(BM_Import)
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({100, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
