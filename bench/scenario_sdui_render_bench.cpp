// The scenario renderer's costs on the UI thread. Rule evaluation: a node whose "showIf" names
// the top of 200 named rules, each the "and" of the two below it and a form path, so that
// without sharing the evaluation would double at every level. Documents: a dashboard screen of
// sections, each a titled panel of texts, built, laid out and painted at the window's size; and
// one UI-state change that one node of a large document reads, until the window is painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLayout>
#include <QPixmap>
#include <QScrollArea>
#include <memory>
#include <string>

#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_document_view.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_rule_evaluator.h"

namespace {

using framework::Json;

constexpr int kRuleCount = 200;

Json sharedRuleChain() {
    Json rules = Json{{"rule0", {{"exists", "form.k0"}}}, {"rule1", {{"exists", "ui.k1"}}}};
    for (int i = 2; i < kRuleCount; ++i) {
        rules["rule" + std::to_string(i)] =
            Json{{"and",
                  {"rule" + std::to_string(i - 1),
                   "rule" + std::to_string(i - 2),
                   {{"equals", {"form.k" + std::to_string(i % 10), true}}}}}};
    }
    return rules;
}

void BM_RuleEvaluationOver200SharedNamedRules(benchmark::State& state) {
    velmora::ScenarioRuntimeController controller;
    for (int i = 0; i < 10; ++i) controller.setFormValue(QStringLiteral("k%1").arg(i), true);
    controller.setUiValue(QStringLiteral("k1"), true);
    auto spec = std::make_shared<velmora::ScenarioUiSpec>();
    spec->layout = Json{{"rules", sharedRuleChain()}};
    velmora::ScenarioUiRenderContext context;
    context.spec = spec;
    context.runtimeController = &controller;
    const Json node{{"showIf", "rule" + std::to_string(kRuleCount - 1)},
                    {"enabledIf", {{"rule", "rule100"}}}};
    for (auto _ : state) {
        // One build: a fresh memo, so every rule is evaluated once.
        velmora::ScenarioSduiRuleMemo memo;
        const velmora::ScenarioSduiConditionResult result =
            velmora::ScenarioSduiRuleEvaluator::evaluate(
                context, node, velmora::ScenarioSduiRequiredBehavior::hide, &memo);
        if (!result.visible || !result.enabled) state.SkipWithError("the chain should hold");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_RuleEvaluationOver200SharedNamedRules)->Unit(benchmark::kMicrosecond);

// A screen of `nodes` nodes: sections of one panel and nine texts; the first text reads the UI
// state entry "k", every other one shows its own words.
std::shared_ptr<const velmora::ScenarioUiDocument> dashboardDocument(int nodes) {
    Json components = Json::array();
    for (int section = 0; section * 10 < nodes; ++section) {
        Json texts = Json::array();
        for (int i = 0; i < 9; ++i) {
            const bool bound = section == 0 && i == 0;
            texts.push_back(bound ? Json{{"type", "text"}, {"source", "ui.k"}}
                                  : Json{{"type", "text"},
                                         {"text", "随访记录 " + std::to_string(section) + "." +
                                                      std::to_string(i) + "：本周情绪平稳"}});
        }
        components.push_back({{"type", "panel"},
                              {"title", "分区 " + std::to_string(section)},
                              {"description", "本周指标"},
                              {"children", texts}});
    }
    return std::make_shared<const velmora::ScenarioUiDocument>(
        velmora::ScenarioUiDocument::fromJson(Json{
            {"kind", "app"},
            {"layoutPreset", "dashboard"},
            {"title", "随访仪表盘"},
            {"screens", {{{"id", "overview"}, {"title", "总览"}, {"components", components}}}}}));
}

// The view inside a scroll area of the window's size, as a page or the chat list shows it.
struct WindowedView {
    explicit WindowedView(const velmora::ScenarioUiRenderContext& render) {
        area.setWidgetResizable(true);
        area.resize(1280, 800);
        area.setWidget(new velmora::ScenarioSduiDocumentView(render));
        area.show();
        area.widget()->layout()->activate();
        area.repaint();
    }
    QScrollArea area;
};

void BM_FirstBuildLayoutAndPaintOf300NodeDashboard(benchmark::State& state) {
    velmora::ScenarioRuntimeController controller;
    controller.setUiValue(QStringLiteral("k"), "0");
    velmora::ScenarioUiRenderContext render;
    render.document = dashboardDocument(300);
    render.previewMode = QStringLiteral("productPreview");
    render.runtimeController = &controller;
    for (auto _ : state) {
        WindowedView view(render);
        benchmark::DoNotOptimize(view.area.widget());
    }
}
BENCHMARK(BM_FirstBuildLayoutAndPaintOf300NodeDashboard)->Unit(benchmark::kMillisecond);

// One node reads the changed key: only it is rebuilt (`rebuildAll` 0); a reset of the UI state
// rebuilds the whole view (`rebuildAll` 1), the cost every change would have without it.
void BM_OneKeyChangeOf1000NodeDocumentUntilPainted(benchmark::State& state) {
    const bool rebuildAll = state.range(0) != 0;
    velmora::ScenarioRuntimeController controller;
    controller.setUiValue(QStringLiteral("k"), "0");
    velmora::ScenarioUiRenderContext render;
    render.document = dashboardDocument(1000);
    render.previewMode = QStringLiteral("productPreview");
    render.runtimeController = &controller;
    WindowedView view(render);
    int round = 0;
    for (auto _ : state) {
        if (rebuildAll) controller.replaceUiState();
        controller.setUiValue(QStringLiteral("k"), Json(std::to_string(++round)));
        QCoreApplication::processEvents();
        view.area.repaint();
    }
}
BENCHMARK(BM_OneKeyChangeOf1000NodeDocumentUntilPainted)
    ->ArgName("rebuildAll")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
