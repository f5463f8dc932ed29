// The card-workflow bench on its largest form (64 cards, 8 selects of 12 options, 74 nodes):
// compiling (validation included), checking the graph with its digest, and writing the
// specification's canonical text, which the host does after every pause in typing.
#include <benchmark/benchmark.h>

#include "creative_spec_fixtures.h"
#include "scenario/creative/graph/creative_bench_compiler.h"
#include "scenario/creative/graph/creative_workflow_graph_validator.h"
#include "scenario/creative/spec/creative_spec.h"

namespace {

using namespace scenario;

void BM_CompileLargestForm(benchmark::State& state) {
    const CreativeSpec spec = creative_fixtures::largestForm();
    const CreativeBenchCompiler compiler;
    for (auto _ : state) {
        CreativeBenchCompilation compilation = compiler.compile(spec);
        benchmark::DoNotOptimize(compilation);
    }
}
BENCHMARK(BM_CompileLargestForm)->Unit(benchmark::kMicrosecond);

void BM_ValidateAndDigestLargestGraph(benchmark::State& state) {
    const Json graph =
        CreativeBenchCompiler().compile(creative_fixtures::largestForm()).graph.value();
    const CreativeWorkflowGraphValidator validator;
    for (auto _ : state) {
        CreativeWorkflowGraphValidation validation = validator.validate(graph);
        benchmark::DoNotOptimize(validation);
    }
}
BENCHMARK(BM_ValidateAndDigestLargestGraph)->Unit(benchmark::kMicrosecond);

void BM_CanonicalJsonOfLargestForm(benchmark::State& state) {
    const CreativeSpec spec = creative_fixtures::largestForm();
    for (auto _ : state) {
        QByteArray text = spec.canonicalJson();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_CanonicalJsonOfLargestForm)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
