// The data console's export of 500k mixed rows: the UI-thread part (drawing n - 1 rows at random
// and deep-copying them for the worker; the copies are let go outside the measure, as the worker
// does on its thread), and the worker's whole run to JSONL and to a JSON array
// written through the atomic writer, run synchronously on the benchmark thread.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "agent/dataset/scripts/dataset_export_worker.h"
#include "agent/dataset/scripts/dataset_text_import.h"

namespace {

constexpr qint64 kRows = 500000;

// The four common training formats in turn, read as the import reads them.
const models::DatasetRows& mixedRows() {
    static const models::DatasetRows rows = [] {
        const QString lines[] = {
            QStringLiteral(
                R"({"instruction": "第%1位受试者头痛怎么办？", "input": "", "output": "多休息，规律作息，必要时就医。"})"),
            QStringLiteral(
                R"({"conversations": [{"from": "human", "value": "第%1晚睡不好"}, {"from": "gpt", "value": "建议记录睡眠日记"}]})"),
            QStringLiteral(
                R"({"messages": [{"role": "user", "content": "失眠%1天"}, {"role": "assistant", "content": "请减少咖啡因"}]})"),
            QStringLiteral(R"({"text": "睡眠卫生第%1条：睡前一小时不看屏幕。"})"),
        };
        agent::DatasetTextImport import({QStringLiteral("kb"), QStringLiteral("m"), 1});
        QByteArray text;
        for (qint64 i = 0; i < kRows; ++i) {
            const QByteArray line = lines[i % 4].arg(i).toUtf8() + '\n';
            import.addLines(line);
            text += line;
        }
        QBuffer source(&text);
        source.open(QIODevice::ReadOnly);
        return *import.finish(source);
    }();
    return rows;
}

void BM_UiThreadSnapshot(benchmark::State& state) {
    const models::DatasetRows& rows = mixedRows();
    for (auto _ : state) {
        models::DatasetRows copies = agent::DatasetExportWorker::snapshot(rows, rows.size() - 1);
        benchmark::DoNotOptimize(copies.size());
        // The worker owns the copies and lets them go on its own thread.
        state.PauseTiming();
        copies = {};
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_UiThreadSnapshot)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WorkerExport(benchmark::State& state) {
    static QTemporaryDir dir;
    const auto form = state.range(0) == 0 ? agent::DatasetExportWorker::Form::jsonl
                                          : agent::DatasetExportWorker::Form::jsonArray;
    const QString path = dir.filePath(state.range(0) == 0 ? QStringLiteral("rows.jsonl")
                                                          : QStringLiteral("rows.json"));
    const models::DatasetRows copies =
        agent::DatasetExportWorker::snapshot(mixedRows(), mixedRows().size() - 1);
    QString result;
    for (auto _ : state) {
        agent::DatasetExportWorker worker(path, copies, form);
        QObject::connect(&worker, &agent::DatasetExportWorker::done,
                         [&](const QString& r) { result = r; });
        worker.run();
    }
    if (result != QLatin1String("success")) state.SkipWithError("the export failed");
    state.counters["MB"] = static_cast<double>(QFile(path).size()) / (1 << 20);
}
BENCHMARK(BM_WorkerExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
