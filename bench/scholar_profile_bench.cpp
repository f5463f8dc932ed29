// The research bench's dataset profile tool on one generated batch of 1, 10 and 50 MB (a
// numeric, a categorical and a sparse column per row), read from a real file on a worker thread.
// The goal is at least 100 MB/s ("bytes_per_second").

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "agent_benches/scholar/tools/scholar_dataset_profile_tool.h"
#include "support/run_task.h"
#include "velmora/core/tool/tool_execution_result.h"

namespace {

QByteArray generatedBatch(qint64 targetBytes) {
    QByteArray csv = "\xEF\xBB\xBFrecord_key,record_time,heart,device,note\n";
    csv.reserve(targetBytes + 128);
    for (qint64 i = 0; csv.size() < targetBytes; ++i) {
        csv += "heart-" + QByteArray::number(i) + ',' + QByteArray::number(1'790'000'000'000 + i) +
               ',' + QByteArray::number(60 + i % 40) + ",device-" + QByteArray::number(i % 7) +
               ',' + (i % 10 == 0 ? QByteArray("\"late, by hand\"") : QByteArray()) + '\n';
    }
    return csv;
}

void BM_ProfileBatch(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray bytes = generatedBatch(state.range(0) * 1'000'000);
    QDir().mkpath(dir.filePath("ws/processed"));
    QFile file(dir.filePath("ws/processed/batch.csv"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the batch");
        return;
    }
    file.close();
    agent_benches::ScholarDatasetProfileTool tool(dir.filePath("ws"));
    const framework::Json params = {{"path", "processed/batch.csv"}};
    for (auto _ : state) {
        const velmora::ToolExecutionResult result =
            testing_support::runTask(tool.execute(params, {}), std::chrono::minutes(5));
        if (result.isError()) state.SkipWithError(result.output().toStdString().c_str());
        benchmark::DoNotOptimize(result.output());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ProfileBatch)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
