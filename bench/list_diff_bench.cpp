// The chat list's difference over 1,000 entries with one insertion and one removal: it runs on
// every update of a conversation, so the goal is 0.2 ms.
#include <benchmark/benchmark.h>

#include <QStringList>

#include "framework/platform/list_diff.h"

namespace {

void BM_ListDiffOneInsertionOneRemoval(benchmark::State& state) {
    QStringList before;
    for (int i = 0; i < 1000; ++i) before << QStringLiteral("msg-%1-100").arg(i);
    QStringList after = before;
    after.removeAt(700);
    after.insert(0, QStringLiteral("msg-new-100"));
    for (auto _ : state) benchmark::DoNotOptimize(framework::listDiff(before, after));
}
BENCHMARK(BM_ListDiffOneInsertionOneRemoval)->Unit(benchmark::kMicrosecond);

}  // namespace
