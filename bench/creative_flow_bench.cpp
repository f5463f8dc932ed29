// The card-workflow bench on its largest form (64 cards, 8 selects of 12 options, 74 nodes):
// compiling (validation included), checking the graph with its digest, writing the
// form's canonical text (the host does after every pause in typing), restoring a
// cloud draft (decompiling, recompiling and comparing, when a draft opens), the editor's
// memory over 10,000 revisions and one preview step through the card adapter.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include "agent_benches/creative/cloud/creative_bench_cloud_services.h"
#include "agent_benches/creative/editor/creative_bench_editor.h"
#include "agent_benches/creative/graph/creative_bench_compiler.h"
#include "agent_benches/creative/graph/creative_bench_decompiler.h"
#include "agent_benches/creative/graph/creative_workflow_graph_validator.h"
#include "agent_benches/creative/preview/creative_workflow_card_adapter.h"
#include "agent_benches/creative/spec/creative_spec.h"
#include "creative_spec_fixtures.h"

namespace {

using namespace agent_benches;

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

void BM_DecompileLargestDraft(benchmark::State& state) {
    const CreativeSpec spec = creative_fixtures::largestForm();
    CreativeDraftDetail draft;
    draft.metadata.name = spec.title;
    draft.metadata.minutes = spec.estimatedMinutes;
    draft.content = CreativeBenchCloudDraftService::draftContent(
        CreativeBenchCompiler().compile(spec).graph.value());
    const CreativeBenchDecompiler decompiler;
    for (auto _ : state) {
        CreativeSpec back = decompiler.decode(draft);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_DecompileLargestDraft)->Unit(benchmark::kMicrosecond);

void BM_CanonicalJsonOfLargestForm(benchmark::State& state) {
    const CreativeSpec spec = creative_fixtures::largestForm();
    for (auto _ : state) {
        QByteArray text = spec.canonicalJson();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_CanonicalJsonOfLargestForm)->Unit(benchmark::kMicrosecond);

// Heap bytes in use; the editor's revisions are the only allocations between two readings.
double heapInUse() { return double(mallinfo2().uordblks); }

void BM_EditorMemoryOverTenThousandRevisions(benchmark::State& state) {
    constexpr int kRevisions = 10000;
    for (auto _ : state) {
        const double before = heapInUse();
        CreativeBenchEditor editor(creative_fixtures::largestForm());
        const double first = heapInUse();
        for (int i = 0; i < kRevisions; ++i) {
            CreativeSpec next = editor.current();
            const qsizetype at = 8 + i % 55;  // one of the text cards
            CreativeCard card = *next.cards[at];
            card.content = QStringLiteral("第%1次修改的说明文字。").arg(i);
            next.cards[at] = std::make_shared<const CreativeCard>(std::move(card));
            editor.replace(std::move(next));
        }
        const double grown = heapInUse() - first;
        state.counters["first_revision_bytes"] = first - before;
        state.counters["bytes_above_first"] = grown;
        state.counters["bytes_per_revision"] = grown / kRevisions;
        benchmark::DoNotOptimize(editor);
    }
}
BENCHMARK(BM_EditorMemoryOverTenThousandRevisions)->Iterations(1)->Unit(benchmark::kMillisecond);

// One submit on the preview, from the action to the next message; a completed run restarts
// outside the timing.
void BM_PreviewStep(benchmark::State& state) {
    const Json graph =
        CreativeBenchCompiler().compile(creative_fixtures::largestForm()).graph.value();
    std::unique_ptr<CreativeWorkflowCardAdapter> adapter =
        CreativeWorkflowCardAdapter::open(graph).adapter;
    for (auto _ : state) {
        const models::LocalCardMessage current = adapter->currentMessage();
        if (current.kind == models::LocalCardKind::completed) {
            state.PauseTiming();
            QCoro::Task<> reset = adapter->reset();
            state.ResumeTiming();
            continue;
        }
        models::LocalCardAction action;
        if (current.kind == models::LocalCardKind::select) action.answer = current.options[0].value;
        QCoro::Task<> step = adapter->submit(std::move(action));
        benchmark::DoNotOptimize(step);
    }
}
BENCHMARK(BM_PreviewStep)->Unit(benchmark::kMicrosecond);

}  // namespace
