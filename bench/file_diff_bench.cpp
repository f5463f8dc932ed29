// A 10,000-line file against a copy with 1 % of its lines changed, spread over the file.
#include <benchmark/benchmark.h>

#include <QString>

#include "velmora/core/artifact/diff_calculator.h"

namespace {

QString numberedLines(int count, int changeEvery) {
    QString text;
    for (int i = 0; i < count; ++i) {
        const bool changed = changeEvery > 0 && i % changeEvery == changeEvery / 2;
        text += (changed ? QStringLiteral("changed line %1 of the report")
                         : QStringLiteral("line %1 of the report"))
                    .arg(i) +
                u'\n';
    }
    return text;
}

void BM_DiffTenThousandLinesOnePercentChanged(benchmark::State& state) {
    const QString oldText = numberedLines(10000, 0);
    const QString newText = numberedLines(10000, 100);
    for (auto _ : state) {
        velmora::FileDiff diff = velmora::DiffCalculator::calculateDiff(newText, oldText, "f.txt");
        benchmark::DoNotOptimize(diff);
    }
}
BENCHMARK(BM_DiffTenThousandLinesOnePercentChanged)->Unit(benchmark::kMillisecond);

void BM_DiffTenThousandLinesAllChanged(benchmark::State& state) {
    const QString oldText = numberedLines(10000, 0);
    QString newText = oldText;
    newText.replace(QStringLiteral("line"), QStringLiteral("row"));
    for (auto _ : state) {
        velmora::FileDiff diff = velmora::DiffCalculator::calculateDiff(newText, oldText, "f.txt");
        benchmark::DoNotOptimize(diff);
    }
}
BENCHMARK(BM_DiffTenThousandLinesAllChanged)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
