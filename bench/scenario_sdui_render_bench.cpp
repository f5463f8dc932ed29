// The scenario renderer's costs on the UI thread. Rule evaluation: a node whose "showIf" names
// the top of 200 named rules, each the "and" of the two below it and a form path, so that
// without sharing the evaluation would double at every level.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/scenario/scenario_sdui_rule_evaluator.h"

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

}  // namespace
