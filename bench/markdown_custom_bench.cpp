// Formula typesetting and diagram layout as the markdown view waits for them: from the request
// on the UI thread until the worker's result is back there.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "widgets/markdown/custom/mathjax_engine.h"
#include "widgets/markdown/custom/mermaid_diagrams.h"
#include "widgets/markdown/custom/tex_typesetter.h"

namespace {

using widgets::MermaidDiagrams;
using widgets::TexRequest;
using widgets::TexTypesetter;

// Runs the event loop until `ready` holds, woken by `source`'s `signal`; the CPU column is then
// the UI thread's own work.
template <class Source, class Signal, class Ready>
void waitFor(Source* source, Signal signal, Ready ready) {
    QEventLoop loop;
    QObject::connect(source, signal, &loop, &QEventLoop::quit);
    while (!ready()) loop.exec();
}

// A display sum with a fraction and a root, numbered so that each is new.
const QString kDisplayFormula =
    QStringLiteral("\\sum_{k=0}^{%1} \\frac{x_k^2}{1 + \\sqrt{k + %1}}");
// A short inline formula.
const QString kInlineFormula = QStringLiteral("x_{%1}^2 + y");

TexRequest formula(int i, const QString& pattern = kDisplayFormula) {
    return {.source = pattern.arg(i), .fontSize = 16, .color = Qt::black};
}

double typesetMs(TexTypesetter& typesetter, const TexRequest& request) {
    QElapsedTimer timer;
    timer.start();
    waitFor(&typesetter, &TexTypesetter::formulaReady,
            [&] { return typesetter.formula(request) != nullptr; });
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A typesetter that has never run: the worker starts and loads the 1.8 MB bundle.
void BM_FirstFormulaAfterStart(benchmark::State& state) {
    for (auto _ : state) {
        TexTypesetter typesetter;
        state.SetIterationTime(typesetMs(typesetter, formula(1)) / 1e3);
    }
}
BENCHMARK(BM_FirstFormulaAfterStart)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Formulas not seen before, on a loaded engine; the median is the figure.
void BM_FormulaTypeset(benchmark::State& state, const QString& pattern) {
    TexTypesetter typesetter;
    typesetMs(typesetter, formula(0, pattern));
    std::vector<double> times;
    int i = 1;
    for (auto _ : state) {
        const double ms = typesetMs(typesetter, formula(i++, pattern));
        times.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["median_ms"] = median(times);
}
BENCHMARK_CAPTURE(BM_FormulaTypeset, display, kDisplayFormula)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FormulaTypeset, inline, kInlineFormula)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// The engine alone on this thread, so that the CPU column is its own work whatever else the
// machine runs: loading the bundle, and typesetting one new formula.
void BM_EngineLoad(benchmark::State& state) {
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(
            widgets::MathJaxEngine::load(TexTypesetter::defaultBundlePath(), error));
    }
}
BENCHMARK(BM_EngineLoad)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_EngineTypeset(benchmark::State& state, const QString& pattern) {
    QString error;
    const auto engine = widgets::MathJaxEngine::load(TexTypesetter::defaultBundlePath(), error);
    engine->typeset(pattern.arg(0), 16);
    int i = 1;
    for (auto _ : state) benchmark::DoNotOptimize(engine->typeset(pattern.arg(i++), 16));
}
BENCHMARK_CAPTURE(BM_EngineTypeset, display, kDisplayFormula)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EngineTypeset, inline, kInlineFormula)->Unit(benchmark::kMillisecond);

// A cached formula: what every repaint after the first costs.
void BM_FormulaCached(benchmark::State& state) {
    TexTypesetter typesetter;
    typesetMs(typesetter, formula(0));
    for (auto _ : state) benchmark::DoNotOptimize(typesetter.formula(formula(0)));
}
BENCHMARK(BM_FormulaCached);

// Drawing a typeset display formula, as every repaint of its line does.
void BM_FormulaPaint(benchmark::State& state) {
    TexTypesetter typesetter;
    typesetMs(typesetter, formula(0));
    const auto typeset = typesetter.formula(formula(0));
    QImage image(typeset->size.toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (auto _ : state) typeset->paint(painter, QRectF(QPointF(1, 1), typeset->size));
}
BENCHMARK(BM_FormulaPaint)->Unit(benchmark::kMicrosecond);

// The flowchart of a typical answer: 12 nodes, 14 edges, a cluster; parse, measure and layout.
QString diagram(int i) {
    return QStringLiteral(
               "flowchart TD\n"
               "  A[招募受试者] --> B{符合入组标准?}\n"
               "  B -->|是| C[签署知情同意]\n"
               "  B -->|否| Z([排除])\n"
               "  C --> D[基线评估]\n"
               "  subgraph 随访\n"
               "    D --> E[第 1 周] --> F[第 4 周] --> G[第 12 周]\n"
               "    E -.-> H((不良事件))\n"
               "    F -.-> H\n"
               "  end\n"
               "  G ==> I[[统计分析]]\n"
               "  H --> J[安全性报告]\n"
               "  I & J --> K>结题]\n"
               "  K --- Z\n"
               "%% %1\n")
        .arg(i);
}

void BM_DiagramLayout(benchmark::State& state) {
    MermaidDiagrams diagrams;
    std::vector<double> times;
    int i = 0;
    for (auto _ : state) {
        const QString source = diagram(i++);
        QElapsedTimer timer;
        timer.start();
        waitFor(&diagrams, &MermaidDiagrams::diagramReady,
                [&] { return diagrams.diagram(source) != nullptr; });
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        times.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["median_ms"] = median(times);
}
BENCHMARK(BM_DiagramLayout)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
