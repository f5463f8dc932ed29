#include <benchmark/benchmark.h>

#include "framework/core/log_redaction.h"

namespace {

// Log lines carry whole gateway payloads; a long run of letters must stay linear.
void BM_RedactLongAlphanumericRun(benchmark::State& state) {
    const QString text =
        QString(int(state.range(0)), QLatin1Char('x')) + QStringLiteral(R"(,"token":"abc")");
    for (auto _ : state) benchmark::DoNotOptimize(framework::redactSecrets(text));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_RedactLongAlphanumericRun)->Arg(1000)->Arg(40000);

// Separators and word starts everywhere ("a:a:a:…"), none of them after a secret key.
void BM_RedactDenseSeparators(benchmark::State& state) {
    const QString text = QStringLiteral("a:").repeated(int(state.range(0)) / 2);
    for (auto _ : state) benchmark::DoNotOptimize(framework::redactSecrets(text));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_RedactDenseSeparators)->Arg(1000)->Arg(40000);

void BM_RedactTypicalBody(benchmark::State& state) {
    const QString text = QStringLiteral(
        R"({"userId":7,"token":"0123456789abcdef","platform":5,"appCode":"morvanet_research_desktop","appId":101})");
    for (auto _ : state) benchmark::DoNotOptimize(framework::redactSecrets(text));
}
BENCHMARK(BM_RedactTypicalBody);

}  // namespace
