// A 10,000-line file against a copy with 1 % of its lines changed, spread over the file, and
// files with every line changed.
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

// Every line of a file of `state.range(0)` lines changed; 40,000 lines lie past the search's
// step limit and are counted by lines.
void BM_DiffAllLinesChanged(benchmark::State& state) {
    const QString oldText = numberedLines(int(state.range(0)), 0);
    QString newText = oldText;
    newText.replace(QStringLiteral("line"), QStringLiteral("row"));
    for (auto _ : state) {
        velmora::FileDiff diff = velmora::DiffCalculator::calculateDiff(newText, oldText, "f.txt");
        benchmark::DoNotOptimize(diff);
    }
}
BENCHMARK(BM_DiffAllLinesChanged)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
