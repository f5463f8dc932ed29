#include <benchmark/benchmark.h>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"

namespace {

using framework::Json;
using velmora::ScenarioUiDocument;

// A "dashboard" document whose own layout holds about `nodes` component maps: metric tiles of
// four nodes (a value, a badge under a rule, a note) and to-do items of three (a labelled field,
// its action and a hint).
Json dashboardTemplateDocument(int nodes) {
    Json document = velmora::ScenarioLayoutTemplateRegistry::buildDocument(
                        QStringLiteral("dashboard"), QStringLiteral("随访概览"), Json::object(),
                        QStringLiteral("随访仪表盘"))
                        .value();
    Json& children = document["layout"]["children"];
    Json& tiles = children[1]["children"];
    Json& todo = children[2]["children"];
    tiles = Json::array();
    for (int i = 0; int(tiles.size()) * 4 < nodes / 2; ++i) {
        const std::string id = "metric." + std::to_string(i);
        tiles.push_back(
            Json{{"id", id},
                 {"type", "surface"},
                 {"title", "指标 " + std::to_string(i)},
                 {"style", {{"padding", 12}, {"radius", 8}}},
                 {"children",
                  Json::array(
                      {Json{{"id", id + ".value"}, {"type", "text"}, {"bind", "state.ui.v"}},
                       Json{{"id", id + ".badge"},
                            {"type", "badge"},
                            {"showIf", {{"equals", {{"path", "state.ui.flag"}, {"value", i}}}}}},
                       Json{{"id", id + ".note"}, {"type", "markdown"}, {"value", "**ok**"}}})}});
    }
    for (int i = 0; int(todo.size()) * 3 < nodes / 2; ++i) {
        const std::string id = "todo." + std::to_string(i);
        todo.push_back(
            Json{{"id", id},
                 {"type", "textarea"},
                 {"label", "待办 " + std::to_string(i)},
                 {"bind", "state.form.todo" + std::to_string(i)},
                 {"actions", Json::array({Json{{"id", id + ".done"}, {"label", "完成"}}})},
                 {"children", Json::array({Json{{"id", id + ".hint"}, {"type", "text"}}})}});
    }
    return document;
}

const Json& document300() {
    static const Json document = dashboardTemplateDocument(300);
    return document;
}

void BM_DecodeAndValidate(benchmark::State& state) {
    for (auto _ : state) {
        const auto document = ScenarioUiDocument::fromJson(document300());
        benchmark::DoNotOptimize(document.validation());
    }
}
BENCHMARK(BM_DecodeAndValidate)->Unit(benchmark::kMicrosecond);

// What a bubble does when it comes into view: decode, compile the runtime document and derive
// the flat preview.
void BM_DecodeCompileAndPreview(benchmark::State& state) {
    for (auto _ : state) {
        const auto document = ScenarioUiDocument::fromJson(document300());
        benchmark::DoNotOptimize(document.runtimeDocument()->validation());
        benchmark::DoNotOptimize(document.previewSpec());
    }
}
BENCHMARK(BM_DecodeCompileAndPreview)->Unit(benchmark::kMicrosecond);

// A document drawn from its template: only the preset and the authored fields are stored.
void BM_TemplatePathRuntimeDocument(benchmark::State& state) {
    const Json stored{{"kind", "scenarioApp"},
                      {"layoutPreset", "fixed-asr-bottom"},
                      {"title", "问诊助手"},
                      {"state", {{"form", {{"name", "x"}}}}}};
    for (auto _ : state) {
        const auto document = ScenarioUiDocument::fromJson(stored);
        benchmark::DoNotOptimize(document.runtimeDocument()->validation());
    }
}
BENCHMARK(BM_TemplatePathRuntimeDocument)->Unit(benchmark::kMicrosecond);

}  // namespace
